#include "core/analysis/transforms/TextTransforms.h"
#include "tests/core/analysis/TransformTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::VaviTransform;

namespace {

using T = VaviTransform;

INSTANTIATE_TEST_SUITE_P(
    Text, TransformTableTest,
    testing::Values(
        TransformCase{"UpperSharpS", T::uppercase, u"straße ǆ"_s, u"STRASSE Ǆ"_s},
        TransformCase{"LowerFinalSigma", T::lowercase, u"\u039f\u0394\u039f\u03a3 \u03a3\u0391"_s, u"\u03bf\u03b4\u03bf\u03c2 \u03c3\u03b1"_s},
        TransformCase{"LowerIgnoresTurkishRules", T::lowercase, u"TITLE I"_s, u"title i"_s},

        TransformCase{"TitleMinorWords", T::titleCase, u"the lord of the rings"_s, u"The Lord of the Rings"_s},
        TransformCase{"TitleLastWordMinor", T::titleCase, u"what it is for"_s, u"What It Is for"_s},
        TransformCase{"TitleColonEndsPhrase", T::titleCase, u"war and peace: a novel"_s, u"War and Peace: A Novel"_s},
        TransformCase{"TitleApostropheInWord", T::titleCase, u"don’t STOP"_s, u"Don’t Stop"_s},
        TransformCase{"TitleRestLowered", T::titleCase, u"iPHONE case"_s, u"Iphone Case"_s},
        TransformCase{"TitleLineFeedEndsPhrase", T::titleCase, u"war\nand peace"_s, u"War\nAnd Peace"_s},
        TransformCase{"TitleCrLfDoesNot", T::titleCase, u"war\r\nand peace"_s, u"War\r\nand Peace"_s},
        TransformCase{"TitleDashesEndPhrase", T::titleCase, u"a – of — the"_s, u"A – Of — The"_s},
        TransformCase{"TitleDigitsStartWords", T::titleCase, u"3d of 4x4s"_s, u"3d of 4x4s"_s},
        TransformCase{"TitleNoWords", T::titleCase, u"… -- !"_s, u"… -- !"_s},
        TransformCase{"TitleKeepsBetween", T::titleCase, u"  «hello»  world "_s, u"  «Hello»  World "_s},

        TransformCase{"SentenceBasic", T::sentenceCase, u"HELLO. how ARE you?"_s, u"Hello. How are you?"_s},
        TransformCase{"SentenceDigitsKeepFlag", T::sentenceCase, u"3 apples"_s, u"3 Apples"_s},
        TransformCase{"SentenceAbbreviations", T::sentenceCase, u"e.g. this"_s, u"E.G. This"_s},
        TransformCase{"SentenceLineBreaks", T::sentenceCase, u"one\ntwo\r\nthree\u2028four"_s,
                      u"One\nTwo\r\nThree\u2028Four"_s},
        TransformCase{"SentenceDecomposedLetter", T::sentenceCase, u"e\u0301t\u00c9"_s, u"E\u0301t\u00e9"_s},

        TransformCase{"TrimEnds", T::trimSpaces, u"\n\n  a   b  \n\n\tc\t d \n \n"_s, u"a b\n\nc\t d"_s},
        TransformCase{"TrimKeepsTabsInside", T::trimSpaces, u"x\t\ty  z"_s, u"x\t\ty z"_s},
        TransformCase{"TrimOtherSpaces", T::trimSpaces, u"\u00a0a\u2003"_s, u"a"_s},

        TransformCase{"JoinCrLfAndBlankLines", T::removeLineBreaks, u" a \r\n\r\n  b\u2029c\n   \nd "_s,
                      u"a b c d"_s},
        TransformCase{"JoinOnlyBreaks", T::removeLineBreaks, u"\n\r\n\u2028"_s, u""_s},

        TransformCase{"SortNumeric", T::sortLines, u"item10\nitem9\nitem1"_s, u"item1\nitem9\nitem10"_s},
        TransformCase{"SortIgnoresCase", T::sortLines, u"b\nA"_s, u"A\nb"_s},
        TransformCase{"SortStableForEqualKeys", T::sortLines, u"b\nB\na\nb"_s, u"a\nb\nB\nb"_s},
        TransformCase{"SortFinalLineFeedFirst", T::sortLines, u"b\na\n"_s, u"\na\nb"_s},
        TransformCase{"SortCrLfIsOneLine", T::sortLines, u"b\r\na\r\n"_s, u"b\r\na\r\n"_s},

        TransformCase{"DuplicatesEmptyLines", T::removeDuplicateLines, u"a\n\nb\n\na\n"_s, u"a\n\nb"_s},
        TransformCase{"DuplicatesFinalLineFeedKept", T::removeDuplicateLines, u"a\nb\na\n"_s, u"a\nb\n"_s},
        TransformCase{"DuplicatesTrailingBlanksDiffer", T::removeDuplicateLines, u"a\na \na"_s, u"a\na "_s},
        TransformCase{"DuplicatesCanonicallyEqual", T::removeDuplicateLines, u"\u00e9\ne\u0301"_s, u"\u00e9"_s},

        TransformCase{"QuotesAndPrimes", T::straightenQuotes, u"“a” „b‟ ‘c’ ‚d‛ 5′ 6″ «e»"_s,
                      u"\"a\" \"b\" 'c' 'd' 5' 6\" «e»"_s}),
    testenv::caseName);

// In the C locale of minimal systems and containers (LANG=C.UTF-8) too, lines sort by their
// numbers and without regard to case.
TEST(TextTransformsSortTest, NumbersAndCaseInTheCLocale)
{
    EXPECT_EQ(vavi::sortedLines(u"Beta10\nbeta9\nalpha\nitem 10\nItem 2"_s, QLocale::c()),
              u"alpha\nbeta9\nBeta10\nItem 2\nitem 10"_s);
}

TEST(TextTransformsLongInputTest, MegabytesFinish)
{
    // Megabytes of short lines: each line-based transform stays linear or n log n.
    QString text;
    text.reserve(1024 * 1024);
    for (int i = 0; text.size() < 1024 * 1024; ++i)
        text += u"Line %1 of THE text. \n"_s.arg(i % 5000);
    for (const VaviTransform t : {T::titleCase, T::sentenceCase, T::trimSpaces, T::removeLineBreaks,
                                  T::removeDuplicateLines, T::uppercase}) {
        EXPECT_TRUE(vavi::apply(t, text).has_value()) << kit::enumName(t).toStdString();
    }
}

} // namespace
