#include "core/analysis/search/FoldedText.h"
#include "core/analysis/search/SearchQuery.h"
#include "core/analysis/search/VaviSearch.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
namespace search = vavi::VaviSearch;

namespace {

QString repeated(QStringView piece, qsizetype times)
{
    QString text;
    for (qsizetype i = 0; i < times; ++i)
        text += piece;
    return text;
}

struct MatchCase {
    const char *name;
    QString word;
    QString field;
    std::optional<int> score;
};

void PrintTo(const MatchCase &c, std::ostream *out)
{
    *out << c.name;
}

class VaviSearchMatchTest : public testing::TestWithParam<MatchCase> {};

TEST_P(VaviSearchMatchTest, ScoresOneWordInOneField)
{
    const MatchCase &c = GetParam();
    EXPECT_EQ(search::match(c.word, c.field), c.score);
    // The same in a body kept at one byte a character when it fits, measured when built or not.
    const SearchQuery::Word word = SearchQuery::word(c.word);
    const FoldedText body(c.field);
    EXPECT_EQ(SearchQuery::match(word, body, FieldIndex{}), c.score);
    EXPECT_EQ(SearchQuery::match(word, body, body.visit([](auto text) { return FieldIndex::of(text); })), c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, VaviSearchMatchTest,
    testing::Values(
        MatchCase{"EmptyWord", u""_s, u"abc"_s, std::nullopt},
        MatchCase{"EmptyField", u"abc"_s, u""_s, std::nullopt},
        MatchCase{"Equal", u"abc"_s, u"abc"_s, 1000},
        MatchCase{"Prefix", u"ab"_s, u"abc"_s, 800},
        MatchCase{"AfterSpace", u"cd"_s, u"ab cd"_s, 600},
        MatchCase{"AfterPunctuation", u"cd"_s, u"ab-cd"_s, 600},
        MatchCase{"AfterLineBreak", u"cd"_s, u"ab\ncd"_s, 600},
        MatchCase{"InsideWordNearStart", u"cd"_s, u"abcd"_s, 400},
        MatchCase{"InsideWordAfterDigit", u"cd"_s, u"ab1cd"_s, 400},
        MatchCase{"InsideWordAtOffset25", u"word"_s, repeated(u"x", 25) + u"word"_s, 398},
        MatchCase{"InsideWordAtOffset999", u"word"_s, repeated(u"x", 999) + u"word"_s, 301},
        MatchCase{"InsideWordAtOffset1009", u"word"_s, repeated(u"x", 1009) + u"word"_s, 300},
        MatchCase{"InsideWordFarOut", u"word"_s, repeated(u"x", 30000) + u"word"_s, 300},
        // Only the first occurrence is judged, even when a later one starts a word.
        MatchCase{"FirstOccurrenceDecides", u"cd"_s, u"abcd cd"_s, 400},
        // Offsets count characters: a line break of CR LF is one, a letter outside the
        // Basic Multilingual Plane is one.
        MatchCase{"OffsetInCharactersCRLF", u"word"_s, repeated(u"a\r\n", 10) + u"xword"_s, 398},
        MatchCase{"OffsetInCharactersAstral", u"word"_s, repeated(u"𝒜", 20) + u"xword"_s, 398},
        // A word's first letter met again and again before the word, inside other words: with
        // another second letter, or with its second letter and others after it.
        MatchCase{"FirstLettersRecurBeforeTheWord", u"history"_s, u"ohio ohm this history"_s, 600},
        MatchCase{"RepeatedFirstLetterInWord", u"aa"_s, u"abaa"_s, 400},
        MatchCase{"WordAtTheLastPlace", u"de"_s, u"ddde"_s, 400},
        MatchCase{"FirstLetterOnlyAtTheEnd", u"ab"_s, u"xxa"_s, std::nullopt},
        MatchCase{"OneCharacterNotFound", u"b"_s, u"ac"_s, std::nullopt},
        MatchCase{"OneAstralCharacterNotFound", u"𝒜"_s, u"ac"_s, std::nullopt},
        MatchCase{"SubsequenceGap1", u"ac"_s, u"abc"_s, 185},
        MatchCase{"SubsequenceAfterFreeLead", u"ac"_s, u"zzzzzzzzzzzzzzzzzzzzabc"_s, 185},
        MatchCase{"SubsequenceGap8", u"ac"_s, u"a12345678c"_s, 80},
        MatchCase{"SubsequenceGap9", u"ac"_s, u"a123456789c"_s, std::nullopt},
        MatchCase{"SubsequenceGapsAdd", u"ace"_s, u"abcde"_s, 170},
        MatchCase{"SubsequenceFloor", u"acegikmoqsuwy"_s, u"abcdefghijklmnopqrstuvwxy"_s, 20},
        MatchCase{"SubsequenceRunsOut", u"acz"_s, u"abc"_s, std::nullopt},
        // Only the first place of the first letter is tried.
        MatchCase{"SubsequenceFirstPlaceOnly", u"az"_s, u"a123456789 a1z"_s, std::nullopt},
        // The subsequence is looked for in the first 2,000 characters only.
        MatchCase{"SubsequenceInsideWindow", u"ab"_s, repeated(u"x", 1997) + u"a1b"_s, 185},
        MatchCase{"SubsequenceBeyondWindow", u"ab"_s, repeated(u"x", 1998) + u"a1b"_s, std::nullopt},
        MatchCase{"SubsequenceWindowInCharacters", u"ab"_s, repeated(u"\r\n", 1997) + u"a1b"_s, 185},
        // A CR LF is one character: a lone CR in a word does not match half of it.
        MatchCase{"SubsequenceWholeCharacters", u"\rz"_s, u"\r\nz"_s, std::nullopt},
        MatchCase{"SubsequenceAstral", u"𝒜c"_s, u"𝒜bc"_s, 185},
        // Latin-1 letters beyond ASCII are letters like any other.
        MatchCase{"Latin1Letter", u"øre"_s, u"tre øre"_s, 600},
        MatchCase{"AfterLatin1Letter", u"re"_s, u"øre"_s, 400},
        MatchCase{"Latin1Subsequence", u"æð"_s, u"æbð"_s, 185},
        MatchCase{"WideWordInLatin1Field", u"aα"_s, u"aa"_s, std::nullopt},
        MatchCase{"WideLetterInWord", u"aα"_s, u"x aαb"_s, 600}), testenv::caseName);

struct FoldCase {
    const char *name;
    QString text;
    QString folded;
};

void PrintTo(const FoldCase &c, std::ostream *out)
{
    *out << c.name;
}

class VaviSearchFoldTest : public testing::TestWithParam<FoldCase> {};

TEST_P(VaviSearchFoldTest, FoldsCaseAccentsAndWidth)
{
    EXPECT_EQ(search::fold(GetParam().text), GetParam().folded);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VaviSearchFoldTest,
    testing::Values(FoldCase{"Ascii", u"Hello, World 42"_s, u"hello, world 42"_s},
                    FoldCase{"Accent", u"Café"_s, u"cafe"_s},
                    FoldCase{"DecomposedAccent", u"Cafe\u0301"_s, u"cafe"_s},
                    FoldCase{"CapitalAccent", u"ÉMIGRÉ naïve"_s, u"emigre naive"_s},
                    FoldCase{"FullWidth", u"ＣＡＦＥ　１２"_s, u"cafe 12"_s},
                    FoldCase{"HalfWidthKana", u"ｶﾞ"_s, u"カ"_s},
                    FoldCase{"FullCaseFolding", u"Straße"_s, u"strasse"_s},
                    FoldCase{"DottedCapitalI", u"İstanbul"_s, u"istanbul"_s},
                    FoldCase{"Greek", u"ΆΛΦΑ"_s, u"αλφα"_s},
                    FoldCase{"SpacingVowelSignStays", u"हि"_s, u"हि"_s},
                    FoldCase{"Nul", u"a\0B"_s, u"a\0b"_s},
                    // Texts of mostly ASCII, whose other characters are folded apart from the
                    // ASCII around them: a mark after an ASCII letter still belongs to it.
                    FoldCase{"AccentsAmidAscii", u"The CAFÉ, Cafe\u0301 and CRÈME"_s, u"the cafe, cafe and creme"_s},
                    FoldCase{"MarkAfterLongAsciiRun", u"ABCDE\u0301\u0308F"_s, u"abcdef"_s},
                    FoldCase{"WidthAmidAscii", u"Size ＸＬ OK"_s, u"size xl ok"_s},
                    FoldCase{"HalfWidthKanaAmidAscii", u"Aｶﾞb"_s, u"aカb"_s},
                    FoldCase{"GrowingFoldAmidAscii", u"GROSSE Straße ẞ"_s, u"grosse strasse ss"_s},
                    FoldCase{"OtherAtBothEnds", u"Émigré X naïvE"_s, u"emigre x naive"_s},
                    FoldCase{"DottedCapitalIAmidAscii", u"XİY"_s, u"xiy"_s},
                    FoldCase{"Empty", u""_s, u""_s}), testenv::caseName);

} // namespace
