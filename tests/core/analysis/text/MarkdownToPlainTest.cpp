#include "core/analysis/text/MarkdownToPlain.h"
#include "tests/core/analysis/TransformTestSupport.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <unicode/regex.h>

using namespace Qt::StringLiterals;
using vavi::VaviTransform;

namespace {

constexpr VaviTransform plain = VaviTransform::markdownToPlain;

INSTANTIATE_TEST_SUITE_P(
    Markdown, TransformTableTest,
    testing::Values(
        TransformCase{"HeadingWithoutBlank", plain, u"#Title\n## Sub"_s, u"Title\nSub"_s},
        TransformCase{"SevenHashesLeaveOne", plain, u"####### x"_s, u"# x"_s},
        TransformCase{"HashLineDisappears", plain, u"a\n###\nb"_s, u"a\nb"_s},
        TransformCase{"HashNotAtLineStart", plain, u"a # b"_s, u"a # b"_s},
        TransformCase{"Bold", plain, u"**bold** and __also__"_s, u"bold and also"_s},
        TransformCase{"NestedEmphasis", plain, u"***both*** and **a *b* c**"_s, u"both and a b c"_s},
        TransformCase{"ItalicNotInsideWord", plain, u"2*3*4 and *it* and * no*"_s, u"2*3*4 and it and * no*"_s},
        TransformCase{"EmphasisStaysOnItsLine", plain, u"**a\nb** *c\nd*"_s, u"**a\nb** *c\nd*"_s},
        TransformCase{"SingleUnderscoreStays", plain, u"_x_ 1. item"_s, u"_x_ 1. item"_s},
        TransformCase{"FenceWithTag", plain, u"```c++\nint x;\n```\n"_s, u"++\nint x;\n"_s},
        TransformCase{"FenceWithPlainTag", plain, u"```swift\nlet x\n```"_s, u"let x\n"_s},
        TransformCase{"InlineCode", plain, u"run `ls -l` now"_s, u"run ls -l now"_s},
        TransformCase{"Image", plain, u"see ![a cat](cat.png) here"_s, u"see a cat here"_s},
        TransformCase{"ImageWithoutAlt", plain, u"![](x.png)"_s, u""_s},
        TransformCase{"Link", plain, u"[text](https://x.org) and [](y)"_s, u"text and [](y)"_s},
        TransformCase{"LinkLabelAcrossLines", plain, u"[a\nb](u\nv)"_s, u"a\nb"_s},
        TransformCase{"UnclosedLinkTakesTheNextParenthesis", plain, u"[a](b [c](d)"_s, u"a"_s},
        TransformCase{"Quote", plain, u"> a\n>b\n  >  c"_s, u"a\nb\n c"_s},
        TransformCase{"QuoteSwallowsEmptyLine", plain, u"x\n\n> q"_s, u"x\nq"_s},
        TransformCase{"ListMarkers", plain, u"- a\n* b\n  + c\n-d"_s, u"• a\n• b\n• c\n-d"_s},
        TransformCase{"ListSwallowsEmptyLine", plain, u"x\n\n- y"_s, u"x\n• y"_s},
        TransformCase{"StrikeThrough", plain, u"~~gone~~ ~~a\nb~~"_s, u"gone ~~a\nb~~"_s},
        TransformCase{"CrLfLines", plain, u"# a\r\n- b\r\n> c"_s, u"a\r\n• b\r\nc"_s},
        TransformCase{"NoTrimming", plain, u"  plain text  \n"_s, u"  plain text  \n"_s}),
    testenv::caseName);

// The eleven rules as the ICU regular expressions they stand for.
QString byExpressions(const QString &text)
{
    struct Rule {
        const char16_t *pattern;
        const char16_t *replacement;
    };
    static constexpr Rule rules[]{
        {uR"((?m)^#{1,6}\s*)", u""},
        {uR"(\*\*(.+?)\*\*)", u"$1"},
        {uR"(__(.+?)__)", u"$1"},
        {uR"((?<![\w*])\*(?!\s)(.+?)\*)", u"$1"},
        {uR"(```[a-zA-Z0-9]*\n?)", u""},
        {uR"(`(.+?)`)", u"$1"},
        {uR"(!\[([^\]]*)\]\([^)]*\))", u"$1"},
        {uR"(\[([^\]]+)\]\([^)]*\))", u"$1"},
        {uR"((?m)^\s*>\s?)", u""},
        {uR"((?m)^\s*[-*+]\s+)", u"\u2022 "},
        {uR"(~~(.+?)~~)", u"$1"},
    };
    icu::UnicodeString out(reinterpret_cast<const UChar *>(text.utf16()), static_cast<int32_t>(text.size()));
    for (const Rule &rule : rules) {
        UErrorCode status = U_ZERO_ERROR;
        icu::RegexMatcher matcher(icu::UnicodeString(rule.pattern), out, 0, status);
        out = matcher.replaceAll(icu::UnicodeString(rule.replacement), status);
        EXPECT_TRUE(U_SUCCESS(status)) << u_errorName(status);
    }
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

TEST(MarkdownToPlainModelTest, AgreesWithTheRegularExpressionsOnRandomText)
{
    // Short texts from an alphabet of every mark the rules look at, checked against the
    // patterns run by a regular-expression engine.
    const QString alphabet = u"#*_`~![]()>-+ \n\r\u2028\tab1\u00e9"_s;
    quint32 state = 12345;
    const auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) & 0x7FFF;
    };
    for (int round = 0; round < 3000; ++round) {
        QString text;
        const int length = static_cast<int>(next() % 24);
        for (int i = 0; i < length; ++i)
            text.append(alphabet[static_cast<qsizetype>(next() % alphabet.size())]);
        ASSERT_EQ(vavi::markdownToPlain(text).toStdString(), byExpressions(text).toStdString())
            << "input: " << text.toStdString();
    }
}

TEST(MarkdownToPlainLongInputTest, PathologicalTextsFinish)
{
    // Each of these makes a backtracking engine retry a long run from every position.
    const qsizetype size = 1024 * 1024;
    const QList<QString> texts{QString(size, u'\n'), u"[a]("_s.repeated(size / 4), u"!["_s.repeated(size / 2),
                               u"**a"_s.repeated(size / 3), u"*a"_s.repeated(size / 2), u"~~x"_s.repeated(size / 3),
                               u"\n\n -"_s.repeated(size / 4)};
    for (const QString &text : texts)
        EXPECT_FALSE(vavi::markdownToPlain(text).isNull());
}

} // namespace
