#include "app/panel/list/MarkedText.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <QQuickWindow>
#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

struct CutCase {
    const char *name;
    QString text;
    QStringList marks;
    // Whether the shown text ends in an ellipsis, and the marked runs it has (-1: some).
    bool cut;
    qsizetype ranges;
};

void PrintTo(const CutCase &c, std::ostream *out)
{
    *out << c.name;
}

class MarkedTextCut : public testing::TestWithParam<CutCase> {};

// Whatever the text, what is shown fits the width, ends in an ellipsis exactly when it was
// cut, and its marks lie within the part of the text that is shown.
TEST_P(MarkedTextCut, ShowsWhatFitsWithItsMarks)
{
    const CutCase &c = GetParam();
    app::MarkedText text;
    text.setWidth(160);
    text.setText(c.text);
    text.setMarks(c.marks);
    const QString shown = text.shownText();
    EXPECT_LE(QFontMetricsF(text.font()).horizontalAdvance(shown), 160 + 0.5) << shown.toStdString();
    EXPECT_EQ(shown.endsWith(u'…'), c.cut) << shown.toStdString();
    const qsizetype kept = c.cut ? shown.size() - 1 : shown.size();
    EXPECT_EQ(c.text.left(kept), shown.left(kept));
    if (c.ranges < 0) {
        EXPECT_FALSE(text.shownRanges().isEmpty());
    } else {
        EXPECT_EQ(text.shownRanges().size(), c.ranges);
    }
    for (const auto &range : text.shownRanges())
        EXPECT_LE(range.start + range.length, kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MarkedTextCut,
    testing::Values(CutCase{"fits", u"short note"_s, {u"note"_s}, false, 1},
                    CutCase{"empty", QString(), {u"note"_s}, false, 0},
                    CutCase{"long", u"note "_s.repeated(40), {u"note"_s}, true, -1},
                    CutCase{"veryLong", QString(100000, u'w'), {u"ww"_s}, true, -1},
                    CutCase{"rightToLeft", u"שלום עולם "_s.repeated(20), {u"עולם"_s}, true, -1},
                    CutCase{"surrogatesAtTheCut", u"𝒜"_s.repeated(300), {u"𝒜𝒜"_s}, true, -1},
                    CutCase{"markPastTheCut", u"a "_s.repeated(100) + u"zebra"_s, {u"zebra"_s}, true, 0}), testenv::caseName);

// The marks follow the query without a new layout of the text; the shown text stays.
TEST(MarkedText, NewMarksKeepTheShownText)
{
    app::MarkedText text;
    text.setWidth(300);
    text.setText(u"invoice March, invoice April"_s);
    const QString shown = text.shownText();
    text.setMarks({u"inv"_s});
    EXPECT_EQ(text.shownRanges().size(), 2);
    text.setMarks({u"invoice"_s, u"april"_s});
    EXPECT_EQ(text.shownRanges().size(), 3);
    text.setMarks({});
    EXPECT_TRUE(text.shownRanges().isEmpty());
    EXPECT_EQ(text.shownText(), shown);
}

// Counts the drawings it is asked for.
class CountedText : public app::MarkedText {
public:
    using MarkedText::MarkedText;
    void paint(QPainter *painter) override
    {
        ++paints;
        MarkedText::paint(painter);
    }
    int paints = 0;
};

// A row is drawn again when a word typed on moves its marks, and only then: most rows of a
// keystroke show none of the word, or show it where they did.
TEST(MarkedText, DrawsAgainOnlyWhenItsMarksMove)
{
    QQuickWindow window;
    window.resize(320, 40);
    CountedText text(window.contentItem());
    text.setSize(QSizeF(300, 20));
    text.setText(u"invoice March, invoice April"_s);
    // The row around the text redraws itself whole when told that the marks moved.
    QSignalSpy moved(&text, &app::MarkedText::marksMoved);
    const auto drawingsAfter = [&](const QStringList &marks) {
        const int before = text.paints;
        moved.clear();
        text.setMarks(marks);
        window.grabWindow();
        EXPECT_EQ(moved.size(), text.paints - before);
        return text.paints - before;
    };
    window.grabWindow();
    ASSERT_GT(text.paints, 0);
    EXPECT_EQ(drawingsAfter({u"zebra"_s}), 0);
    EXPECT_EQ(drawingsAfter({u"inv"_s}), 1);
    EXPECT_EQ(drawingsAfter({u"invo"_s}), 1);
    EXPECT_EQ(drawingsAfter({u"invo"_s, u"zebra"_s}), 0);
    EXPECT_EQ(drawingsAfter({}), 1);
}

} // namespace
