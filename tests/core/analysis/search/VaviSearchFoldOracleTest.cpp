#include "core/analysis/search/FoldedText.h"
#include "core/analysis/search/VaviSearch.h"
#include "core/records/VaviItem.h"
#include "kit/foundation/Graphemes.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QRandomGenerator>

#include <unicode/uchar.h>
#include <unicode/unorm2.h>
#include <unicode/ustring.h>
#include <unicode/utf16.h>

using namespace Qt::StringLiterals;
using namespace vavi;
namespace search = vavi::VaviSearch;

namespace {

// The fold worked out the slow way, every step over the whole text through ICU: width, full
// case folding, decomposition, diacritics dropped, composition. The search folds Latin-1 a
// character at a time and sends only the stretches around other characters through ICU, so
// it must give exactly this for every text.
QString foldedByIcu(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    const UNormalizer2 *compatibility = unorm2_getNFKDInstance(&status);
    const UNormalizer2 *decomposition = unorm2_getNFDInstance(&status);
    const UNormalizer2 *composition = unorm2_getNFCInstance(&status);
    EXPECT_TRUE(U_SUCCESS(status));

    std::u16string narrow;
    for (qsizetype i = 0; i < text.size();) {
        UChar32 c = 0;
        const auto *units = reinterpret_cast<const UChar *>(text.utf16());
        const auto start = static_cast<int32_t>(i);
        auto at = static_cast<int32_t>(i);
        U16_NEXT(units, at, static_cast<int32_t>(text.size()), c);
        i = at;
        const auto type = static_cast<UDecompositionType>(u_getIntPropertyValue(c, UCHAR_DECOMPOSITION_TYPE));
        UChar mapping[8];
        UErrorCode mapped = U_ZERO_ERROR;
        const int32_t length = (type == U_DT_WIDE || type == U_DT_NARROW)
            ? unorm2_getRawDecomposition(compatibility, c, mapping, 8, &mapped)
            : -1;
        if (U_SUCCESS(mapped) && length > 0)
            narrow.append(reinterpret_cast<const char16_t *>(mapping), static_cast<std::size_t>(length));
        else
            narrow.append(reinterpret_cast<const char16_t *>(units) + start, static_cast<std::size_t>(at - start));
    }
    const auto run = [](const std::u16string &in, auto transform) {
        std::u16string out(in.size() * 4 + 16, u'\0');
        UErrorCode error = U_ZERO_ERROR;
        const int32_t length = transform(reinterpret_cast<const UChar *>(in.data()), static_cast<int32_t>(in.size()),
                                         reinterpret_cast<UChar *>(out.data()), static_cast<int32_t>(out.size()), &error);
        EXPECT_TRUE(U_SUCCESS(error));
        out.resize(static_cast<std::size_t>(length));
        return out;
    };
    const std::u16string caseless = run(narrow, [](const UChar *in, int32_t size, UChar *out, int32_t capacity, UErrorCode *error) {
        return u_strFoldCase(out, capacity, in, size, U_FOLD_CASE_DEFAULT, error);
    });
    const std::u16string decomposed = run(caseless, [&](const UChar *in, int32_t size, UChar *out, int32_t capacity, UErrorCode *error) {
        return unorm2_normalize(decomposition, in, size, out, capacity, error);
    });
    std::u16string bare;
    for (std::size_t i = 0; i < decomposed.size();) {
        UChar32 c = 0;
        const std::size_t start = i;
        auto at = static_cast<int32_t>(i);
        U16_NEXT(decomposed.data(), at, static_cast<int32_t>(decomposed.size()), c);
        i = static_cast<std::size_t>(at);
        if (!(u_charType(c) == U_NON_SPACING_MARK && u_hasBinaryProperty(c, UCHAR_DIACRITIC)))
            bare.append(decomposed, start, i - start);
    }
    const std::u16string composed = run(bare, [&](const UChar *in, int32_t size, UChar *out, int32_t capacity, UErrorCode *error) {
        return unorm2_normalize(composition, in, size, out, capacity, error);
    });
    return QString::fromUtf16(composed.data(), static_cast<qsizetype>(composed.size()));
}

// How many characters a copy's body keeps.
constexpr qsizetype bodyCharacters = 20'000;

// Checks every fast path of the fold against the slow fold of the same characters: the fold
// of the whole text, the body of a copy holding it, and the Latin-1 fold of its first
// characters straight from UTF-8, wherever that one gives an answer.
void expectFoldsLikeIcu(const QString &text)
{
    const QString expected = foldedByIcu(text);
    EXPECT_EQ(search::fold(text), expected);

    const VaviItem item = VaviItem::make({.id = QUuid::createUuidV5(QUuid(), text), .kind = VaviKind::text, .text = text});
    const QString body = foldedByIcu(kit::graphemePrefix(text, bodyCharacters).toString());
    EXPECT_EQ(search::entry(item).body, FoldedText(body));

    const QByteArray utf8 = text.toUtf8();
    for (const qsizetype characters : {qsizetype(0), qsizetype(1), qsizetype(7), text.size(), bodyCharacters}) {
        const std::optional<QByteArray> latin1 = search::foldLatin1Prefix(utf8, characters);
        if (!latin1)
            continue;
        const QString prefix = foldedByIcu(kit::graphemePrefix(text, characters).toString());
        EXPECT_EQ(*latin1, prefix.toLatin1()) << "first " << characters << " characters";
        EXPECT_EQ(QString::fromLatin1(*latin1), prefix) << "first " << characters << " characters";
    }
}

struct OracleCase {
    const char *name;
    QString text;
};

class VaviSearchFoldOracleTest : public testing::TestWithParam<OracleCase> {};

TEST_P(VaviSearchFoldOracleTest, FoldsLikeIcuOverTheWholeText)
{
    expectFoldsLikeIcu(GetParam().text);
}

QString times(QStringView piece, qsizetype count)
{
    QString text;
    text.reserve(piece.size() * count);
    for (qsizetype i = 0; i < count; ++i)
        text += piece;
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Texts, VaviSearchFoldOracleTest,
    testing::Values(
        OracleCase{"Ascii", u"Hello, World 42 ~\x7f"_s},
        OracleCase{"CrLf", u"One\r\nTwo\rThree\n\r\nFour\r"_s},
        OracleCase{"MarkAfterAscii", u"Cafe\u0301 ABCDE\u0301\u0308F"_s},
        OracleCase{"MarkAfterLatin1", u"É\u0323 ñ\u0303 Ü\u0331x"_s},
        OracleCase{"EveryLatin1Character", [] {
                       QString all;
                       for (char16_t c = 1; c < 0x100; ++c)
                           all += QChar(c);
                       return all;
                   }()},
        OracleCase{"Latin1Controls", u"a\u0085b\u00adc\u009fD"_s},
        OracleCase{"MicroSign", u"5 µm and 5 ΜM"_s},
        OracleCase{"SharpS", u"Straße STRASSE ẞ ß\r\n"_s},
        OracleCase{"TurkishI", u"Iı İi DİYARBAKIR ılık"_s},
        OracleCase{"FullWidth", u"ＣＡＦＥ　１２ Size ＸＬ"_s},
        OracleCase{"HalfWidthKana", u"Aｶﾞb ｶﾞ"_s},
        OracleCase{"Emoji", u"Hi 👨‍👩‍👧 and 🇩🇪🇫🇷 👍🏽 ok é"_s},
        OracleCase{"SpacingMarks", u"हि नमस्ते Aा"_s},
        OracleCase{"Greek", u"ΆΛΦΑ ά"_s},
        OracleCase{"Empty", u""_s},
        // Long texts whose body ends at the kept characters: the cut falls on a mark that
        // belongs to the last kept character, inside CR LF, and on an accent.
        OracleCase{"MarkAfterTheCut", times(u"x", bodyCharacters) + u"\u0301 tail"_s},
        OracleCase{"CrLfAcrossTheCut", times(u"y", bodyCharacters - 1) + u"\r\nTail"_s},
        OracleCase{"AccentAcrossTheCut", times(u"Grüße ", bodyCharacters / 6) + u"ÉMIGRÉ naïve"_s},
        OracleCase{"MicroAfterTheCut", times(u"a", bodyCharacters) + u"µ"_s},
        OracleCase{"LongMixed", times(u"Clipboard Grüße émigré naïve 42\r\n", 1'500)}),
    testenv::caseName);

// A text of one to `longest` pieces drawn at random.
QString randomText(QRandomGenerator &random, const QStringList &pieces, int longest)
{
    QString text;
    const int length = random.bounded(1, longest + 1);
    for (int i = 0; i < length; ++i)
        text += pieces.at(random.bounded(pieces.size()));
    return text;
}

// Texts put together at random from pieces that each take a different road through the fold,
// in every order and at every length.
TEST(VaviSearchFoldOracle, FoldsRandomMixesLikeIcu)
{
    const QStringList pieces{u"a"_s, u"Z"_s, u" "_s, u"\r"_s, u"\n"_s, u"é"_s, u"Ü"_s, u"ß"_s, u"µ"_s,
                             u"\u0301"_s, u"\u0323"_s, u"ı"_s, u"İ"_s, u"Ｋ"_s, u"ｶ"_s, u"ﾞ"_s, u"👍"_s,
                             u"🏽"_s, u"\u200d"_s, u"🇩"_s, u"ि"_s, u"\u00ad"_s, u"ÿ"_s, u"Ω"_s};
    QRandomGenerator random(7);
    for (int round = 0; round < 300; ++round) {
        const QString text = randomText(random, pieces, 39);
        SCOPED_TRACE(round);
        expectFoldsLikeIcu(text);
    }
}

// Mostly ASCII, as most copies are, so that the fold's eight-byte stretches start and end at
// every offset: against a carriage return whose line feed comes after them, a capital, a
// Latin-1 letter and a character beyond it, with the prefix cut after every character.
TEST(VaviSearchFoldOracle, FoldsMostlyAsciiPrefixesLikeIcuAtEveryLength)
{
    // Each piece as often as it is drawn.
    const QStringList pieces{u"a"_s, u"a"_s, u"a"_s, u"a"_s, u"a"_s, u"a"_s, u"Q"_s, u"Q"_s, u"Q"_s, u"z"_s,
                             u"z"_s, u"7"_s, u"@"_s, u"["_s, u"\r"_s, u"\n"_s, u"\r\n"_s, u"\r\n"_s, u"É"_s, u"ß"_s, u"Ω"_s};
    QRandomGenerator random(11);
    for (int round = 0; round < 200; ++round) {
        const QString text = randomText(random, pieces, 47);
        SCOPED_TRACE(text.toStdString());
        const QByteArray utf8 = text.toUtf8();
        for (qsizetype characters = 0; characters <= text.size() + 1; ++characters) {
            const std::optional<QByteArray> latin1 = search::foldLatin1Prefix(utf8, characters);
            if (!latin1)
                continue;
            EXPECT_EQ(QString::fromLatin1(*latin1), foldedByIcu(kit::graphemePrefix(text, characters).toString()))
                << "first " << characters << " characters";
        }
    }
}

} // namespace
