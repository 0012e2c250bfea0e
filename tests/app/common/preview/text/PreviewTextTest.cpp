/*
 * Covers how a copy becomes a styled QTextDocument for the preview. plain() and code() lay out the
 * text itself, rich() reads the RTF and adapts its colours, sizes, spacing and fonts to the panel,
 * and build() picks among them by the copy's kind, falling back to the copy's text when the RTF
 * yields nothing. The tests build small inputs, locate a word with formatAt or blockFormatAt, and
 * compare its format with fixed numbers, often for both appearances.
 */
#include "app/common/preview/text/PreviewText.h"

#include "app/common/preview/text/PreviewTextCut.h"
#include "tests/app/panel/PreviewTextTestSupport.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QTextBlock>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using app::Appearance;
using app::PreviewText;
using app::PreviewTextCut;
using previewtest::blockFormatAt;
using previewtest::formatAt;

namespace {

const QString family = u"👨‍👩‍👧"_s; // one cluster of eight code units
const QByteArray familyRtf = R"(\uc0\u55357 \u56424 \u8205 \u55357 \u56425 \u8205 \u55357 \u56423 )";

QColor foregroundOf(const QTextDocument &document, const QString &word)
{
    const auto format = formatAt(document, word);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and this function must
    // return one; a missing word yields an invalid colour.
    EXPECT_TRUE(format.has_value()) << word.toStdString();
    return format ? format->foreground().color() : QColor();
}

TEST(PreviewText, PlainTextInBothAppearances)
{
    const struct {
        Appearance appearance;
        QRgb color;
    } cases[] = {{Appearance::light, 0x1D1D1F}, {Appearance::dark, 0xF5F5F7}};
    for (const auto &c : cases) {
        const auto document = PreviewText::plain(u"first line\nsecond"_s, c.appearance);
        EXPECT_EQ(document->toPlainText(), u"first line\nsecond"_s);
        for (const QString &word : {u"first"_s, u"second"_s}) {
            // rgb() carries the alpha in its top byte; the mask drops it so the plain RGB constant
            // compares equal.
            EXPECT_EQ(foregroundOf(*document, word).rgb() & 0xFFFFFF, c.color);
            EXPECT_EQ(formatAt(*document, word)->font().pointSizeF(), 14);
            EXPECT_EQ(blockFormatAt(*document, word).lineHeight(), 5);
            // With this type the 5 is extra space between lines, added to the font's own height;
            // under another type the same number would mean something else.
            EXPECT_EQ(blockFormatAt(*document, word).lineHeightType(), QTextBlockFormat::LineDistanceHeight);
        }
    }
}

TEST(PreviewText, CutsLongLinesWithoutSplittingACharacter)
{
    // A family crossing the line's cut is left out whole, in every kind; the next line shows.
    constexpr qsizetype kept = PreviewTextCut::shownLineLength - 4;
    const QString text = QString(kept, u'a') + family + u"b\nnext"_s;
    const QString shown = QString(kept, u'a') + u"\nnext"_s;
    EXPECT_EQ(PreviewText::plain(text, Appearance::light)->toPlainText(), shown);
    EXPECT_EQ(PreviewText::code(text, std::nullopt, Appearance::light)->toPlainText(), shown);

    const QByteArray rtf = "{\\rtf1 " + QByteArray(kept, 'a') + familyRtf + "b\\par next}";
    // The item's plain text is a lone x, so it cannot be mistaken for words read from the RTF.
    const auto rich = PreviewText::rich(previewtest::textItem(vavi::VaviKind::richText, u"x"_s, rtf), Appearance::light);
    ASSERT_TRUE(rich);
    EXPECT_EQ(rich->toPlainText(), shown);
}

TEST(PreviewText, RichTextKeepsOnlyItsFirstFewFamilies)
{
    // Two families more than are kept, each naming one word, then the first family again.
    constexpr qsizetype named = PreviewText::shownFamilies + 2;
    // Builds {\f0 Family0;}{\f1 Family1;} and so on, then words each set in the font of their
    // number, so the order of first use matches the index.
    QByteArray rtf = "{\\rtf1{\\fonttbl";
    for (qsizetype i = 0; i < named; ++i)
        rtf += "{\\f" + QByteArray::number(i) + " Family" + QByteArray::number(i) + ";}";
    rtf += '}';
    for (qsizetype i = 0; i < named; ++i)
        rtf += "\\f" + QByteArray::number(i) + " word" + QByteArray::number(i) + ' ';
    rtf += "\\f0 again}";
    const auto document = PreviewText::rich(previewtest::textItem(vavi::VaviKind::richText, u"x"_s, rtf), Appearance::light);
    ASSERT_TRUE(document);
    const QStringList preview = app::PreviewTextStyle::previewTextFont().families();
    for (qsizetype i = 0; i < named; ++i) {
        const auto format = formatAt(*document, u"word"_s + QString::number(i));
        ASSERT_TRUE(format.has_value()) << i;
        const QStringList expected = i < PreviewText::shownFamilies ? QStringList{u"Family"_s + QString::number(i)} : preview;
        EXPECT_EQ(format->font().families(), expected) << i;
    }
    // The limit counts different families, not font changes: Family0 was kept earlier, so it still
    // applies after the limit is reached.
    EXPECT_EQ(formatAt(*document, u"again"_s)->font().families(), QStringList{u"Family0"_s});
}

TEST(PreviewText, CodeColoursTokensAndOnlyKeywordsAreSemibold)
{
    const struct {
        Appearance appearance;
        QRgb keyword;
        QRgb text;
    } cases[] = {{Appearance::light, 0x9B2393, 0x1D1D1F}, {Appearance::dark, 0xFC5FA3, 0xF5F5F7}};
    for (const auto &c : cases) {
        const auto swift = PreviewText::code(u"let total = \"sum\""_s, vavi::VaviCodeLanguage::swift, c.appearance);
        EXPECT_EQ(foregroundOf(*swift, u"let"_s).rgb() & 0xFFFFFF, c.keyword);
        EXPECT_EQ(formatAt(*swift, u"let"_s)->font().weight(), QFont::DemiBold);
        EXPECT_EQ(foregroundOf(*swift, u"total"_s).rgb() & 0xFFFFFF, c.text);
        EXPECT_EQ(formatAt(*swift, u"total"_s)->font().weight(), QFont::Normal);
        EXPECT_EQ(formatAt(*swift, u"total"_s)->font().pointSizeF(), 12);
        EXPECT_EQ(blockFormatAt(*swift, u"let"_s).lineHeight(), 4.3);
        EXPECT_EQ(swift->defaultTextOption().wrapMode(), QTextOption::NoWrap);

        // A tag shares the keyword's colour, not its weight.
        const auto html = PreviewText::code(u"<div>x</div>"_s, vavi::VaviCodeLanguage::html, c.appearance);
        EXPECT_EQ(foregroundOf(*html, u"div"_s).rgb() & 0xFFFFFF, c.keyword);
        EXPECT_EQ(formatAt(*html, u"div"_s)->font().weight(), QFont::Normal);
    }
}

TEST(PreviewText, CodeKeepsLineEndsAndColoursEachLine)
{
    const auto document = PreviewText::code(u"let a = 1\r\nlet b = 2\n"_s, vavi::VaviCodeLanguage::swift, Appearance::light);
    const QString shown = document->toPlainText();
    EXPECT_TRUE(shown.contains(u"let b = 2"_s));
    // The last let is the one on the second line; a span computed with the \r counted but applied
    // to text without it would be off by one here.
    const qsizetype second = shown.lastIndexOf(u"let"_s);
    // QTextCursor takes a non-const document; the cast only serves reading here.
    QTextCursor cursor(const_cast<QTextDocument *>(document.get()));
    // charFormat() reports the character before the cursor, so position second + 1 reads the l of
    // let.
    cursor.setPosition(static_cast<int>(second + 1));
    EXPECT_EQ(cursor.charFormat().foreground().color().rgb() & 0xFFFFFF, 0x9B2393u);
}

struct TamingCase {
    const char *name;
    QByteArray rtf; // the word "word" in some style
    std::optional<QRgb> foreground; // nothing: the preview's text colour
    std::optional<QRgb> background; // nothing: no background
    qreal pointSize;
};

class PreviewTextTamingTest : public testing::TestWithParam<TamingCase> {};

TEST_P(PreviewTextTamingTest, TamesRichTextForThePanel)
{
    // The empty first entry is index 0, the automatic colour, so the rows count from there: 1 is
    // the grey 102, 2 and 3 the bluish greys, 4 red, 5 white, 6 near white and 7 yellow. The row's
    // own RTF goes in last, followed by the brace that closes the document.
    const QByteArray rtf = R"({\rtf1{\colortbl;\red102\green102\blue102;\red100\green100\blue136;)"
                           R"(\red100\green100\blue141;\red220\green30\blue30;\red255\green255\blue255;)"
                           R"(\red240\green240\blue240;\red255\green255\blue0;})"
        + GetParam().rtf + '}';
    for (const Appearance appearance : {Appearance::light, Appearance::dark}) {
        const auto document = PreviewText::rich(previewtest::textItem(vavi::VaviKind::richText, u"x"_s, rtf), appearance);
        ASSERT_TRUE(document);
        const auto format = formatAt(*document, u"word"_s);
        ASSERT_TRUE(format.has_value());
        const QRgb text = appearance == Appearance::dark ? 0xF5F5F7 : 0x1D1D1F;
        EXPECT_EQ(format->foreground().color().rgb() & 0xFFFFFF, GetParam().foreground.value_or(text));
        // An unset brush still reports a colour, so absence is tested by the brush style instead.
        if (GetParam().background)
            EXPECT_EQ(format->background().color().rgb() & 0xFFFFFF, *GetParam().background);
        else
            EXPECT_EQ(format->background().style(), Qt::NoBrush);
        EXPECT_EQ(format->font().pointSizeF(), GetParam().pointSize);
    }
}

// Grey and nearly grey text takes the preview's colour: \cf2 spreads its channels by 136 - 100 =
// 36 and is replaced, \cf3 by 141 - 100 = 41 and stays as 0x64648D, so the threshold lies between.
// White and near-white backgrounds are dropped, yellow stays. \fs counts half points: \fs16 is 8
// points and rises to 10, \fs80 is 40 and falls to 26, \fs36 is 18 and passes unchanged; with no
// \fs the size is RTF's default 12.
INSTANTIATE_TEST_SUITE_P(
    Cases, PreviewTextTamingTest,
    testing::Values(TamingCase{"Uncoloured", R"(word)", std::nullopt, std::nullopt, 12},
                    TamingCase{"DarkGrey", R"(\cf1 word)", std::nullopt, std::nullopt, 12},
                    TamingCase{"SlightTint", R"(\cf2 word)", std::nullopt, std::nullopt, 12},
                    TamingCase{"ClearTint", R"(\cf3 word)", 0x64648D, std::nullopt, 12},
                    TamingCase{"Red", R"(\cf4 word)", 0xDC1E1E, std::nullopt, 12},
                    TamingCase{"WhiteBackground", R"(\cb5 word)", std::nullopt, std::nullopt, 12},
                    TamingCase{"NearWhiteBackground", R"(\highlight6 word)", std::nullopt, std::nullopt, 12},
                    TamingCase{"YellowHighlight", R"(\highlight7 word)", std::nullopt, 0xFFFF00, 12},
                    TamingCase{"Tiny", R"(\fs16 word)", std::nullopt, std::nullopt, 10},
                    TamingCase{"Huge", R"(\fs80 word)", std::nullopt, std::nullopt, 26},
                    TamingCase{"InRange", R"(\fs36 word)", std::nullopt, std::nullopt, 18}), testenv::caseName);

// \slleading counts twentieths of a point: 40 is 2, raised to plain text's 5, and 200 is 10, kept.
// \pard resets the paragraph, so the last one has no leading and gets 5 too.
TEST(PreviewText, RichParagraphsSpaceAtLeastLikePlainText)
{
    const QByteArray rtf = R"({\rtf1\pard\slleading40 tight\par\pard\slleading200 loose\par\pard plain})";
    const auto document = PreviewText::rich(previewtest::textItem(vavi::VaviKind::richText, u"x"_s, rtf), Appearance::light);
    ASSERT_TRUE(document);
    EXPECT_EQ(blockFormatAt(*document, u"tight"_s).lineHeight(), 5);
    EXPECT_EQ(blockFormatAt(*document, u"loose"_s).lineHeight(), 10);
    EXPECT_EQ(blockFormatAt(*document, u"plain"_s).lineHeight(), 5);
}

TEST(PreviewText, RichKeepsStylesFontsAndOnlyTheWordsOfALink)
{
    const auto document = PreviewText::rich(
        previewtest::textItem(vavi::VaviKind::richText, u"x"_s, testenv::fixture(u"rtf/cocoa-textedit.rtf"_s)),
        Appearance::dark);
    ASSERT_TRUE(document);
    EXPECT_TRUE(document->toPlainText().contains(u"a link"_s));
    // The field's instruction with the address must not leak into the text; just its visible
    // result is shown.
    EXPECT_FALSE(document->toPlainText().contains(u"HYPERLINK"_s));
    EXPECT_EQ(formatAt(*document, u"TextEdit"_s)->font().weight(), QFont::Bold);
    EXPECT_TRUE(formatAt(*document, u"a link"_s)->font().underline());
    // Each fragment is a run of one character format, so visiting them block by block checks the
    // entire text for a clickable part.
    for (auto block = document->begin(); block != document->end(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
            EXPECT_FALSE(fragment.fragment().charFormat().isAnchor());
    }
}

TEST(PreviewText, BuildsByKind)
{
    using vavi::VaviKind;
    const QByteArray rtf = R"({\rtf1 from rtf})";
    EXPECT_EQ(PreviewText::build(previewtest::textItem(VaviKind::richText, u"from text"_s, rtf), std::nullopt,
                                 Appearance::light)->toPlainText(),
              u"from rtf"_s);
    // Unreadable or missing RTF falls back to the copy's text.
    EXPECT_EQ(PreviewText::build(previewtest::textItem(VaviKind::richText, u"from text"_s, "not rtf"), std::nullopt,
                                 Appearance::light)->toPlainText(),
              u"from text"_s);
    EXPECT_EQ(PreviewText::build(previewtest::textItem(VaviKind::richText, u"from text"_s), std::nullopt,
                                 Appearance::light)->toPlainText(),
              u"from text"_s);
    // The RTF is attached on purpose: for code, and for the link below, build() must ignore it and
    // use the text.
    const auto code = PreviewText::build(previewtest::textItem(VaviKind::code, u"let x = 1"_s, rtf),
                                         vavi::VaviCodeLanguage::swift, Appearance::light);
    EXPECT_EQ(code->toPlainText(), u"let x = 1"_s);
    EXPECT_EQ(formatAt(*code, u"let"_s)->font().weight(), QFont::DemiBold);
    EXPECT_EQ(PreviewText::build(previewtest::textItem(VaviKind::link, u"https://x.example"_s, rtf), std::nullopt,
                                 Appearance::light)->toPlainText(),
              u"https://x.example"_s);

    vavi::VaviItem textless = previewtest::textItem(VaviKind::text, u""_s);
    // A copy without text still gives a document, not a null pointer.
    textless.text.reset();
    EXPECT_EQ(PreviewText::build(textless, std::nullopt, Appearance::light)->toPlainText(), u""_s);
}

} // namespace
