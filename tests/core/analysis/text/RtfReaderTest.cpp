#include "core/analysis/text/RtfReader.h"

#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using vavi::RichText;
using vavi::RtfError;
using vavi::RtfReader;

namespace {

QString readText(const QByteArray &rtf)
{
    const auto read = RtfReader::read(rtf);
    if (!read)
        return u"<error "_s + kit::enumName(read.error()) + u'>';
    return read->text;
}

// The run that holds the first occurrence of a word; the word must lie inside one run.
RichText::Run runOf(const RichText &text, QStringView word)
{
    const qsizetype at = text.text.indexOf(word);
    EXPECT_GE(at, 0) << word.toString().toStdString();
    for (const RichText::Run &run : text.runs) {
        if (run.start <= at && at < run.end()) {
            EXPECT_GE(run.end(), at + word.size()) << word.toString().toStdString();
            return run;
        }
    }
    ADD_FAILURE() << "no run for " << word.toString().toStdString();
    return {};
}

RichText readOrFail(const QByteArray &rtf)
{
    const auto read = RtfReader::read(rtf);
    EXPECT_TRUE(read.has_value());
    return read.value_or(RichText{});
}

struct TextCase {
    const char *name;
    QByteArray rtf;
    QString text;
};

class RtfReaderTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RtfReaderTextTest, ReadsTheWords)
{
    EXPECT_EQ(readText(GetParam().rtf), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderTextTest,
    testing::Values(
        TextCase{"UnicodeWithOneFallback", R"({\rtf1\uc1 a\u8364?b})", u"a€b"_s},
        TextCase{"UnicodeWithoutFallback", R"({\rtf1\uc0 a\u8364 b})", u"a€b"_s},
        TextCase{"UnicodeWithHexFallback", R"({\rtf1\uc1 \u1087\'ef!})", u"п!"_s},
        TextCase{"UnicodeSkipCountEndsWithGroup", R"({\rtf1\uc2 {\u8364?}ab})", u"€ab"_s},
        TextCase{"NegativeUnicode", R"({\rtf1\u-4064?})", QString(QChar(0xF020))},
        TextCase{"SurrogatePair", R"({\rtf1\uc0\u55357 \u56832 })", u"😀"_s},
        TextCase{"LoneSurrogate", R"({\rtf1\u-10179?x})", u"\uFFFDx"_s},
        TextCase{"HexIn1252", R"({\rtf1\ansi\ansicpg1252 caf\'e9})", u"café"_s},
        TextCase{"HexIn1251", R"({\rtf1\ansi\ansicpg1251 \'e9})", u"й"_s},
        TextCase{"UnknownCodePageKeepsWindowsLatin", R"({\rtf1\ansicpg99999 \'e9})", u"é"_s},
        TextCase{"Utf8UnderAnsiPage", "{\\rtf1\\ansi caf\xc3\xa9}", u"cafÃ©"_s},
        TextCase{"SkippedDestinations",
                 R"({\rtf1{\*\generator x;}{\info{\title T}}{\fonttbl{\f0 Arial;}}{\colortbl;\red1\green2\blue3;})"
                 R"(A{\*\unknown hidden {deeper}}{\stylesheet{\s0 Normal;}}{\pict\pngblip 89504e}B})",
                 u"AB"_s},
        TextCase{"BinaryDataWithBraces", R"({\rtf1 A{\pict\bin3 }{}}B})", u"AB"_s},
        TextCase{"FieldKeepsItsResult",
                 R"({\rtf1 see {\field{\*\fldinst{HYPERLINK "https://x.example/"}}{\fldrslt the link}}.})",
                 u"see the link."_s},
        TextCase{"Breaks", R"({\rtf1 a\par b\line c\tab d})", u"a\nb\u2028c\td"_s},
        TextCase{"BackslashNewlineIsAParagraph", "{\\rtf1 a\\\nb}", u"a\nb"_s},
        TextCase{"EscapedSyntax", R"({\rtf1 \{x\}\\})", u"{x}\\"_s},
        TextCase{"LineEndsInSourceAreNotText", "{\\rtf1 a\r\nb}", u"ab"_s},
        TextCase{"NamedPunctuation", R"({\rtf1 \ldblquote it\rquote s\rdblquote\emdash ok\~now})",
                 u"\u201Cit\u2019s\u201D\u2014ok\u00A0now"_s},
        TextCase{"MissingClosingBraces", R"({\rtf1 abc{\b def)", u"abcdef"_s},
        TextCase{"TextAfterTheDocumentIgnored", R"({\rtf1 abc}}tail)", u"abc"_s},
        TextCase{"HexEscapeAtTheEnd", R"({\rtf1 ab\')", u"ab"_s},
        TextCase{"HalfAHexEscape", R"({\rtf1 ab\'e)", u"ab"_s},
        TextCase{"UnicodeAtTheEnd", R"({\rtf1 ab\u)", u"ab"_s},
        TextCase{"BackslashAtTheEnd", R"({\rtf1 ab\)", u"ab"_s},
        TextCase{"NulBytesDropped", QByteArray("{\\rtf1 a\0b\0}", 12), u"ab"_s},
        TextCase{"LeadingWhitespaceAllowed", "\r\n {\\rtf1 ok}", u"ok"_s}), testenv::caseName);

struct ErrorCase {
    const char *name;
    QByteArray rtf;
    RtfError error;
};

class RtfReaderErrorTest : public testing::TestWithParam<ErrorCase> {};

TEST_P(RtfReaderErrorTest, RefusesWhatPassesItsBounds)
{
    const auto read = RtfReader::read(GetParam().rtf);
    ASSERT_FALSE(read.has_value());
    EXPECT_EQ(read.error(), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RtfReaderErrorTest,
    testing::Values(
        ErrorCase{"PlainText", "hello", RtfError::notRtf},
        ErrorCase{"Empty", "", RtfError::notRtf},
        ErrorCase{"TooLarge", "{\\rtf1 " + QByteArray(RtfReader::maxRichDataSize, 'a') + '}', RtfError::tooLarge},
        ErrorCase{"HundredThousandGroups", "{\\rtf1 " + QByteArray(100'000, '{'), RtfError::tooDeep},
        ErrorCase{"OneGroupTooDeep", "{\\rtf1 " + QByteArray(RtfReader::maxDepth, '{') + 'x', RtfError::tooDeep},
        ErrorCase{"LongControlWord", "{\\rtf1 \\" + QByteArray(RtfReader::maxControlWordLetters + 1, 'a') + " x}",
                  RtfError::controlWordTooLong},
        ErrorCase{"HugeParameter", R"({\rtf1\fs99999999999 x})", RtfError::parameterOutOfRange},
        ErrorCase{"EndlessDigits", "{\\rtf1\\fs" + QByteArray(100'000, '9'), RtfError::parameterOutOfRange},
        ErrorCase{"BinaryPastTheEnd", R"({\rtf1{\pict\bin2147483647 xx}})", RtfError::binaryOutOfBounds},
        ErrorCase{"BinaryOneBytePastTheEnd", R"({\rtf1{\pict\bin4 abc)", RtfError::binaryOutOfBounds}), testenv::caseName);

TEST(RtfReader, AcceptsItsBoundsExactly)
{
    EXPECT_EQ(readText("{\\rtf1 " + QByteArray(RtfReader::maxDepth - 1, '{') + 'x'), u"x"_s);
    EXPECT_EQ(readText("{\\rtf1 \\" + QByteArray(RtfReader::maxControlWordLetters, 'a') + " x}"), u"x"_s);
    EXPECT_EQ(readText(R"({\rtf1\fs2147483647 x\fs-2147483648 y})"), u"xy"_s);
    QByteArray largest = "{\\rtf1 " + QByteArray(RtfReader::maxRichDataSize - 8, 'a') + '}';
    EXPECT_EQ(largest.size(), RtfReader::maxRichDataSize);
    EXPECT_TRUE(RtfReader::read(largest).has_value());
}

TEST(RtfReader, ColourTableStartsWithTheAutomaticColour)
{
    const RichText text = readOrFail(R"({\rtf1{\colortbl;\red255\green0\blue0;\red0\green0\blue300;})"
                                     R"(\cf0 auto \cf1 red \cf2 blue \cf9 missing})");
    EXPECT_EQ(runOf(text, u"auto").foreground, std::nullopt);
    EXPECT_EQ(runOf(text, u"red").foreground, (RichText::Color{255, 0, 0}));
    EXPECT_EQ(runOf(text, u"blue").foreground, (RichText::Color{0, 0, 255}));
    EXPECT_EQ(runOf(text, u"missing").foreground, std::nullopt);
}

TEST(RtfReader, HighlightAndBackgroundSetTheBackground)
{
    const RichText text = readOrFail(R"({\rtf1{\colortbl;\red255\green255\blue0;\red0\green0\blue255;})"
                                     R"(\highlight1 marked\highlight0  plain \cb2 shaded})");
    EXPECT_EQ(runOf(text, u"marked").background, (RichText::Color{255, 255, 0}));
    EXPECT_EQ(runOf(text, u"plain").background, std::nullopt);
    EXPECT_EQ(runOf(text, u"shaded").background, (RichText::Color{0, 0, 255}));
}

TEST(RtfReader, FontSizesAreHalfPoints)
{
    const RichText text = readOrFail(R"({\rtf1 normal \fs17 small\fs80 big\fs0 same})");
    EXPECT_EQ(runOf(text, u"normal").pointSize, 12);
    EXPECT_EQ(runOf(text, u"small").pointSize, 8.5);
    EXPECT_EQ(runOf(text, u"big").pointSize, 40);
    EXPECT_EQ(runOf(text, u"same").pointSize, 40);
}

TEST(RtfReader, FontsComeFromTheTableOrTheDefault)
{
    const RichText text = readOrFail(R"({\rtf1\deff0{\fonttbl{\f0\fswiss Arial;}\f1\fmodern Courier New;})"
                                     R"(first \f1 second \f9 third \plain fourth})");
    EXPECT_EQ(runOf(text, u"first").fontFamily, u"Arial"_s);
    EXPECT_EQ(runOf(text, u"second").fontFamily, u"Courier New"_s);
    EXPECT_EQ(runOf(text, u"third").fontFamily, std::nullopt);
    EXPECT_EQ(runOf(text, u"fourth").fontFamily, u"Arial"_s);
    EXPECT_EQ(readOrFail(R"({\rtf1 nameless})").runs.value(0).fontFamily, std::nullopt);
}

TEST(RtfReader, GroupsRestoreTheStateAround)
{
    const RichText text = readOrFail(R"({\rtf1{\colortbl;\red255\green0\blue0;}\i a{\b\ul\strike\cf1\fs40 b}c\plain d})");
    EXPECT_EQ(text.text, u"abcd"_s);
    const RichText::Run inner = runOf(text, u"b");
    EXPECT_TRUE(inner.bold && inner.italic && inner.underline && inner.strike);
    EXPECT_EQ(inner.foreground, (RichText::Color{255, 0, 0}));
    EXPECT_EQ(inner.pointSize, 20);
    const RichText::Run after = runOf(text, u"c");
    EXPECT_TRUE(after.italic);
    EXPECT_FALSE(after.bold || after.underline || after.strike || after.foreground);
    EXPECT_EQ(after.pointSize, 12);
    EXPECT_FALSE(runOf(text, u"d").italic);
    EXPECT_EQ(text.runs.size(), 4); // "a" and "c" share a format, but "b" lies between them
}

TEST(RtfReader, RunsCoverTheTextAndMergeEqualFormats)
{
    const RichText text = readOrFail(R"({\rtf1 one {two} \b three\b0  four})");
    ASSERT_EQ(text.runs.size(), 3);
    qsizetype next = 0;
    for (const RichText::Run &run : text.runs) {
        EXPECT_EQ(run.start, next);
        next = run.end();
    }
    EXPECT_EQ(next, text.text.size());
}

TEST(RtfReader, ParagraphsCarryTheirLineSpacing)
{
    const RichText text = readOrFail(R"({\rtf1\pard\slleading40 first\par\pard second\par third})");
    ASSERT_EQ(text.paragraphs.size(), 3);
    EXPECT_EQ(text.paragraphs[0], (RichText::Paragraph{0, 6, 2}));
    EXPECT_EQ(text.paragraphs[1], (RichText::Paragraph{6, 7, 0}));
    EXPECT_EQ(text.paragraphs[2], (RichText::Paragraph{13, 5, 0}));
}

TEST(RtfReader, StopsAtTheOutputLimit)
{
    const auto cut = RtfReader::read(R"({\rtf1 abc\par defgh})", 6);
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->text, u"abc\nde"_s);
    EXPECT_TRUE(cut->truncated);
    EXPECT_EQ(cut->runs.last().end(), 6);
    EXPECT_EQ(cut->paragraphs.last().start + cut->paragraphs.last().length, 6);

    const auto exact = RtfReader::read(R"({\rtf1 abcdef})", 6);
    ASSERT_TRUE(exact.has_value());
    EXPECT_FALSE(exact->truncated);
}

struct FixtureCase {
    const char *file;
    QStringList shown;
    QStringList hidden;
};

class RtfReaderFixtureTest : public testing::TestWithParam<FixtureCase> {};

TEST_P(RtfReaderFixtureTest, ShowsTheWordsAndNothingElse)
{
    const QByteArray rtf = testenv::fixture(u"rtf/"_s + QString::fromLatin1(GetParam().file));
    ASSERT_FALSE(rtf.isEmpty());
    const RichText text = readOrFail(rtf);
    for (const QString &word : GetParam().shown)
        EXPECT_TRUE(text.text.contains(word)) << word.toStdString() << " in " << text.text.toStdString();
    for (const QString &word : GetParam().hidden)
        EXPECT_FALSE(text.text.contains(word)) << word.toStdString() << " in " << text.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Documents, RtfReaderFixtureTest,
    testing::Values(
        FixtureCase{"libreoffice-writer.rtf",
                    {u"Meeting notes — bold, italic, underlined and struck words."_s, u"Red warning"_s,
                     u"yellow highlight"_s, u"5 € — naïve café, Привет мир, 日本語"_s, u"👨‍👩‍👧"_s,
                     u"See the documentation for details."_s, u"Cell one"_s, u"Last line."_s},
                    {u"HYPERLINK"_s, u"example.org"_s, u"Times New Roman"_s, u"Normal"_s, u"Internet Link"_s}},
        FixtureCase{"cocoa-textedit.rtf",
                    {u"Hello from TextEdit. Café costs 5 €.\n"_s, u"Red line with grey background and white.\n"_s,
                     u"let x = 1\na link\nSmall print 😀."_s},
                    {u"Helvetica"_s, u"HYPERLINK"_s, u"cssrgb"_s}},
        FixtureCase{"own-sample.rtf",
                    {u"Привет, мир!\n"_s, u"marked\ttabbed\u2028next\n"_s, u"Cell A\tCell B\t\n"_s, u"code’s end"_s},
                    {u"Hidden title"_s, u"Nobody"_s, u"Hand written"_s, u"nested"_s, u"Arial"_s}}),
    [](const testing::TestParamInfo<FixtureCase> &caseInfo) {
        std::string name = QFileInfo(QString::fromLatin1(caseInfo.param.file)).baseName().toStdString();
        std::erase(name, '-');
        return name;
    });

TEST(RtfReader, CocoaSampleKeepsItsStyles)
{
    const RichText text = readOrFail(testenv::fixture(u"rtf/cocoa-textedit.rtf"_s));
    EXPECT_TRUE(runOf(text, u"TextEdit").bold);
    EXPECT_EQ(runOf(text, u"TextEdit").fontFamily, u"Helvetica-Bold"_s);
    EXPECT_EQ(runOf(text, u"Red line").foreground, (RichText::Color{214, 40, 40}));
    EXPECT_EQ(runOf(text, u"grey background").background, (RichText::Color{240, 240, 240}));
    EXPECT_EQ(runOf(text, u"and white").background, (RichText::Color{255, 255, 255}));
    EXPECT_EQ(runOf(text, u"let x").pointSize, 9);
    EXPECT_TRUE(runOf(text, u"a link").underline);
    ASSERT_GE(text.paragraphs.size(), 2);
    EXPECT_EQ(text.paragraphs[1].lineSpacing, 2);
}

// Inputs that once broke the reader (from fuzzing, among others) are read again on every run.
TEST(RtfReader, ReplaysRegressInputs)
{
    const QDir folder(QStringLiteral(PELLMAR_TEST_DATA) + u"/rtf/regress"_s);
    const QStringList names = folder.entryList(QDir::Files, QDir::Name);
    EXPECT_FALSE(names.isEmpty());
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray rtf = testenv::fixture(u"rtf/regress/"_s + name);
        const auto read = RtfReader::read(rtf);
        if (read) {
            EXPECT_LE(read->text.size(), RtfReader::defaultOutputLimit);
        }
    }
}

} // namespace
