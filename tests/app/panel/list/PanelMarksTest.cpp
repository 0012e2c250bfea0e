#include "app/panel/list/PanelMarks.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;
using app::PanelMarks::Range;

namespace {

struct MarkCase {
    const char *name;
    QString text;
    QStringList marks;
    QList<Range> ranges;
};

void PrintTo(const MarkCase &c, std::ostream *out)
{
    *out << c.name;
}

class PanelMarksRanges : public testing::TestWithParam<MarkCase> {};

TEST_P(PanelMarksRanges, MarkEveryFoldedOccurrenceOnTheOriginalText)
{
    EXPECT_EQ(app::PanelMarks::markRanges(GetParam().text, GetParam().marks), GetParam().ranges);
}

const QString eAcute = u"e\u0301"_s;

INSTANTIATE_TEST_SUITE_P(
    Cases, PanelMarksRanges,
    testing::Values(
        MarkCase{"noMarks", u"invoice"_s, {}, {}},
        MarkCase{"absent", u"invoice"_s, {u"zebra"_s}, {}},
        // Full case folding: "ß" meets "ss"; the whole "ß" is marked.
        MarkCase{"sharpS", u"Straße 5"_s, {u"strasse"_s}, {{0, 6}}},
        MarkCase{"accentsAndCase", u"ÉTÉ"_s, {u"ete"_s}, {{0, 3}}},
        MarkCase{"decomposedAccent", u"caf"_s + eAcute + u"!"_s, {u"cafe"_s}, {{0, 5}}},
        MarkCase{"threeHits", u"ab ab xab"_s, {u"ab"_s}, {{0, 2}, {3, 2}, {7, 2}}},
        MarkCase{"nonOverlappingWithinOneMark", u"aaaa"_s, {u"aa"_s}, {{0, 2}, {2, 2}}},
        MarkCase{"overlapsOfTwoMarks", u"invoice"_s, {u"invo"_s, u"voice"_s}, {{0, 4}, {2, 5}}},
        MarkCase{"markupIsLiteral", u"<b>x</b> bold"_s, {u"<b>"_s}, {{0, 3}}},
        // A mark that folds to nothing (a lone accent) marks nothing and ends at once.
        MarkCase{"loneCombiningAccentMark", u"cafe"_s + eAcute, {u"\u0301"_s}, {}},
        MarkCase{"loneCombiningAccentText", u"\u0301ab"_s, {u"ab"_s}, {{1, 2}}},
        // Characters outside the basic plane are two units; a match covers both.
        MarkCase{"surrogates", u"x😀😀y 😀y"_s, {u"😀y"_s}, {{3, 3}, {7, 3}}},
        MarkCase{"fullWidth", u"ＣＡＦＥ bar"_s, {u"cafe"_s}, {{0, 4}}}), testenv::caseName);

TEST(PanelMarks, SearchMarksKeepWordsOfMoreThanOneCharacter)
{
    EXPECT_EQ(app::PanelMarks::searchMarks(u"a bc  d ef"_s), (QStringList{u"bc"_s, u"ef"_s}));
    EXPECT_EQ(app::PanelMarks::searchMarks(u" \t\n "_s), QStringList());
    EXPECT_EQ(app::PanelMarks::searchMarks(u"\tinvoice\u00a0march "_s), (QStringList{u"invoice"_s, u"march"_s}));
    // One character as the user sees it, however many units: no mark.
    EXPECT_EQ(app::PanelMarks::searchMarks(QString(u"😀 "_s + eAcute)), QStringList());
}

TEST(PanelMarks, AMegabyteQueryStaysLinear)
{
    QString query;
    query.reserve(1 << 20);
    for (int i = 0; query.size() < (1 << 20); ++i)
        query += u"w"_s + QString::number(i % 5000) + u' ';
    const QStringList marks = app::PanelMarks::searchMarks(query);
    EXPECT_GT(marks.size(), 100000);
    // Repeated words are looked for once: w4 twice, then w42, w49, w499 and w4999.
    EXPECT_EQ(app::PanelMarks::markRanges(u"see w42 and w4999"_s, marks).size(), 6);
}

} // namespace
