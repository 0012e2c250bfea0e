#include "app/panel/list/MarkedText.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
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

// Counts the drawings it is asked for: each new node state is a drawing of the line.
class CountedText : public app::MarkedText {
public:
    using MarkedText::MarkedText;
    int paints = 0;

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override
    {
        ++paints;
        return MarkedText::updatePaintNode(old, data);
    }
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

// Where a window's pixels differ from its white background, within a rectangle.
struct Ink {
    int dark = 0;
    int marked = 0;
    int left = 1 << 20;
    int right = -1;
    int markLeft = 1 << 20;
    int markRight = -1;
};

Ink inkIn(const QImage &image, const QRect &area)
{
    Ink ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 200 && c.green() > 200 && c.blue() < 60) {
                ++ink.marked;
                ink.markLeft = std::min(ink.markLeft, x);
                ink.markRight = std::max(ink.markRight, x);
            } else if (c != Qt::white) {
                ++ink.dark;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
        }
    }
    return ink;
}

// The line draws into the window itself: its text, its marks behind the words they mark, an
// ellipsis where it is cut, and nothing outside its bounds.
TEST(MarkedText, DrawsItsLineWithinItsBounds)
{
    QQuickWindow window;
    window.resize(320, 80);
    app::MarkedText marked(window.contentItem());
    marked.setPosition(QPointF(10, 10));
    marked.setSize(QSizeF(200, 20));
    marked.setColor(Qt::black);
    marked.setMarkColor(Qt::yellow);
    marked.setText(u"invoice March"_s);
    marked.setMarks({u"march"_s});
    app::MarkedText cut(window.contentItem());
    cut.setPosition(QPointF(10, 45));
    cut.setSize(QSizeF(100, 20));
    cut.setColor(Qt::black);
    cut.setText(u"note "_s.repeated(40));
    // So narrow that no character fits: the ellipsis alone still shows.
    app::MarkedText narrow(window.contentItem());
    narrow.setPosition(QPointF(150, 45));
    narrow.setSize(QSizeF(12, 20));
    narrow.setColor(Qt::black);
    narrow.setText(u"wwww"_s);

    const QImage image = window.grabWindow().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.size(), QSize(320, 80));
    const QFontMetricsF metrics(marked.font());
    const Ink line = inkIn(image, QRect(10, 10, 200, 20));
    EXPECT_GT(line.dark, 20);
    EXPECT_LT(line.left, 10 + metrics.horizontalAdvance(u"invoice "_s));
    ASSERT_GT(line.marked, 20);
    EXPECT_NEAR(line.markLeft, 10 + metrics.horizontalAdvance(u"invoice "_s), 1.5);
    EXPECT_NEAR(line.markRight, 10 + metrics.horizontalAdvance(u"invoice March"_s), 1.5);

    const Ink cutLine = inkIn(image, QRect(10, 45, 100, 20));
    EXPECT_TRUE(cut.shownText().endsWith(u'…'));
    EXPECT_GT(cutLine.right, 10 + 100 - 12) << "the ellipsis ends the line";
    EXPECT_EQ(cutLine.marked, 0);
    EXPECT_EQ(narrow.shownText(), u"…"_s);
    EXPECT_GT(inkIn(image, QRect(150, 45, 12, 20)).dark, 0) << "the ellipsis of a line where nothing fits";

    // Everything else is the window's own white.
    QImage outside = image;
    QPainter blank(&outside);
    blank.fillRect(QRect(10, 10, 200, 20), Qt::white);
    blank.fillRect(QRect(10, 45, 100, 20), Qt::white);
    blank.fillRect(QRect(150, 45, 12, 20), Qt::white);
    blank.end();
    const Ink stray = inkIn(outside, outside.rect());
    EXPECT_EQ(stray.dark + stray.marked, 0);
}

} // namespace
