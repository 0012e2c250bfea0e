#include "kit/foundation/Base64.h"
#include "kit/files/FileSizeText.h"
#include "kit/foundation/Graphemes.h"
#include "kit/foundation/TextSpaces.h"
#include "kit/foundation/UuidText.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

const QString family = u"👨‍👩‍👧"_s;   // one cluster joined by ZWJ
const QString flag = u"🇩🇪"_s;          // regional indicator pair
const QString accented = u"e\u0301"_s; // e + combining acute

TEST(Graphemes, CountsClustersNotUnits)
{
    struct Case {
        QString text;
        qsizetype count;
    };
    const Case cases[] = {
        {u""_s, 0},           {u"abc"_s, 3},
        {u"a\r\nb"_s, 3},     {family, 1},
        {flag + flag, 2},     {accented + u"x"_s, 2},
        {u"👍🏽"_s, 1},        {u"a"_s + family + u"b"_s, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::graphemeCount(c.text), c.count) << c.text.toStdString();
}

TEST(Graphemes, UnitsPrefixBacksUpToAClusterBoundary)
{
    const QString text = u"ab"_s + family + u"cd"_s; // the family is 8 units
    const struct {
        qsizetype units;
        QString prefix;
    } cases[] = {
        {0, u""_s},          {2, u"ab"_s},          {3, u"ab"_s},     {9, u"ab"_s},
        {10, u"ab"_s + family}, {11, u"ab"_s + family + u"c"_s}, {99, text},
    };
    for (const auto &c : cases)
        EXPECT_EQ(kit::graphemeUnitsPrefix(text, c.units).toString(), c.prefix) << c.units;
    EXPECT_EQ(kit::graphemeUnitsPrefix(u"a\r\nb"_s, 2).toString(), u"a"_s);
}

TEST(Graphemes, PrefixNeverCutsACluster)
{
    const QString text = u"ab"_s + family + u"cd"_s;
    EXPECT_EQ(kit::graphemePrefix(text, 3).toString(), u"ab"_s + family);
    EXPECT_EQ(kit::graphemePrefix(text, 2).toString(), u"ab"_s);
    EXPECT_EQ(kit::graphemePrefix(text, 0).toString(), u""_s);
    EXPECT_EQ(kit::graphemePrefix(text, 99).toString(), text);

    // A long run of combining marks makes one cluster larger than the first window.
    const QString zalgo = u"x"_s + QString(200, QChar(0x0301)) + u"y"_s;
    EXPECT_EQ(kit::graphemePrefix(zalgo, 1).size(), 201);
    EXPECT_EQ(kit::graphemePrefix(zalgo, 2).toString(), zalgo);

    QString flags;
    for (int i = 0; i < 100; ++i)
        flags += flag;
    EXPECT_EQ(kit::graphemePrefix(flags, 7).toString(), QString(flags).left(28));
}

TEST(Graphemes, EachClusterVisitedInOrder)
{
    for (const QString &text : QStringList{u"a\r\nb\n"_s, u"x"_s + family + accented + flag + u"\r\n"_s}) {
        QStringList clusters;
        kit::forEachGrapheme(text, [&](QStringView cluster) { clusters.append(cluster.toString()); });
        EXPECT_EQ(clusters.join(QString()), text);
        EXPECT_EQ(clusters.size(), kit::graphemeCount(text));
    }
    QStringList clusters;
    const QString mixed = u"x"_s + family + accented + u"\r\n"_s;
    kit::forEachGrapheme(mixed,
                         [&](QStringView cluster) { clusters.append(cluster.toString()); });
    EXPECT_EQ(clusters, (QStringList{u"x"_s, family, accented, u"\r\n"_s}));
}

TEST(TextSpaces, SetsAndTrimming)
{
    EXPECT_TRUE(kit::isWhiteSpace(u'\t'));
    EXPECT_TRUE(kit::isWhiteSpace(0x00A0));  // no-break space (Zs)
    EXPECT_TRUE(kit::isWhiteSpace(0x3000));  // ideographic space (Zs)
    EXPECT_FALSE(kit::isWhiteSpace(u'\n'));
    EXPECT_FALSE(kit::isWhiteSpace(0x2028));
    EXPECT_TRUE(kit::isWhiteSpaceOrNewline(0x2028));
    EXPECT_TRUE(kit::isWhiteSpaceOrNewline(0x0085));
    EXPECT_TRUE(kit::isWhiteSpaceOrNewline(0x000B));
    EXPECT_FALSE(kit::isWhiteSpaceOrNewline(0x200B)); // zero-width space is Cf

    EXPECT_EQ(kit::trimmedWhiteSpace(u" \t\u00A0word \n"_s).toString(), u"word \n"_s);
    EXPECT_EQ(kit::trimmedWhiteSpaceAndNewlines(u"\u2029 word\r\n\u0085"_s).toString(), u"word"_s);
    EXPECT_EQ(kit::trimmedWhiteSpaceAndNewlines(u" \n "_s).toString(), u""_s);
}

TEST(TextSpaces, SplitLinesTreatsCrLfAsOne)
{
    const auto split = [](const QString &text, kit::EmptyPieces empties) {
        QStringList out;
        for (QStringView piece : kit::splitLines(text, empties))
            out << piece.toString();
        return out;
    };
    EXPECT_EQ(split(u"a\r\nb\u2028c\u0085d\fe\vf\rg"_s, kit::EmptyPieces::keep),
              (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s}));
    EXPECT_EQ(split(u"\n\nx\n"_s, kit::EmptyPieces::keep), (QStringList{u""_s, u""_s, u"x"_s, u""_s}));
    EXPECT_EQ(split(u"\n\nx\n"_s, kit::EmptyPieces::drop), (QStringList{u"x"_s}));
    EXPECT_EQ(split(u"\r\r\n"_s, kit::EmptyPieces::keep), (QStringList{u""_s, u""_s, u""_s}));
    EXPECT_EQ(split(u""_s, kit::EmptyPieces::keep), (QStringList{u""_s}));
}

TEST(Base64, StrictStandardAlphabetWithPadding)
{
    struct Case {
        QString text;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {u""_s, QByteArray()},
        {u"aGk="_s, QByteArray("hi")},
        {u"aGVsbG8="_s, QByteArray("hello")},
        {u"aGVsbG8h"_s, QByteArray("hello!")},
        {u"aGk"_s, std::nullopt},        // padding missing
        {u"aGVsbG8"_s, std::nullopt},    // padding missing
        {u"a-_k"_s, std::nullopt},       // URL alphabet
        {u"aG k="_s, std::nullopt},      // space inside
        {u"a=Gk"_s, std::nullopt},       // padding in the middle
        {u"a==="_s, std::nullopt},       // three padding characters
        {u"aGk=\n"_s, std::nullopt},     // trailing newline
        {u"äGk="_s, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kit::base64Decode(c.text), c.bytes) << c.text.toStdString();
}

// Long runs go eight characters (encoding: six bytes) at a time, the rest one group at a time: every
// length and every place of a bad character must come out as Qt's own coding says.
TEST(Base64, EveryLengthAndEveryBadPlaceAgreeWithQt)
{
    QByteArray source;
    for (int i = 0; i < 100; ++i)
        source.append(static_cast<char>((i * 167 + 13) & 0xFF));
    for (qsizetype length = 0; length <= source.size(); ++length) {
        const QByteArray bytes = source.first(length);
        const QByteArray encoded = bytes.toBase64();
        QByteArray written((length + 2) / 3 * 4, '\0');
        EXPECT_EQ(kit::base64Encode(bytes, written.data()), written.data() + written.size()) << length;
        EXPECT_EQ(written, encoded) << length;
        EXPECT_EQ(kit::base64Decode(QByteArrayView(encoded)), bytes) << length;
        EXPECT_EQ(kit::base64Decode(QString::fromLatin1(encoded)), bytes) << length;
        for (qsizetype at = 0; at < encoded.size(); ++at) {
            for (const char bad : {'*', '=', '\x80', '\0'}) {
                // A padding character where padding may stand can make another valid text.
                if (bad == '=' && at >= encoded.size() - 2)
                    continue;
                QByteArray broken = encoded;
                broken[at] = bad;
                EXPECT_EQ(kit::base64Decode(QByteArrayView(broken)), std::nullopt) << length << ' ' << at;
            }
        }
    }
}

TEST(UuidText, UpperCaseOutLowerCaseIn)
{
    const QUuid uuid = QUuid::fromString(u"6ba7b810-9dad-11d1-80b4-00c04fd430c8"_s);
    EXPECT_EQ(kit::uuidText(uuid), u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s);
    EXPECT_EQ(kit::uuidFromText(u"6BA7B810-9DAD-11D1-80B4-00C04FD430C8"_s), uuid);
    EXPECT_EQ(kit::uuidFromText(u"6ba7b810-9dad-11d1-80b4-00c04fd430c8"_s), uuid);
    EXPECT_EQ(kit::uuidFromText(u"00000000-0000-0000-0000-000000000000"_s), QUuid());
    for (const QString &bad : {u"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"_s, u"6BA7B810-9DAD-11D1-80B4-00C04FD430C"_s,
                               u"6BA7B8109DAD11D180B400C04FD430C8"_s, u"6BA7B810-9DAD-11D1-80B4-00C04FD430CG"_s,
                               u"6BA7B810-9DAD-11D1-80B400-C04FD430C8"_s, u""_s})
        EXPECT_EQ(kit::uuidFromText(bad), std::nullopt) << bad.toStdString();
}

TEST(FileSizeText, DecimalUnits)
{
    const std::pair<qint64, const char *> cases[] = {
        {0, "Zero KB"},      {1, "1 byte"},          {999, "999 bytes"},     {1000, "1 KB"},
        {1499, "1 KB"},      {12'345, "12 KB"},      {999'499, "999 KB"},    {999'999, "1 MB"},
        {3'400'000, "3.4 MB"}, {3'000'000, "3 MB"}, {1'250'000'000, "1.25 GB"},
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(kit::fileSizeText(bytes), QString::fromUtf8(text)) << bytes;
}

} // namespace

namespace {

TEST(MemorySizeText, BinaryUnitsInTheLocale)
{
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const QLocale german(QLocale::German, QLocale::Germany);
    const std::tuple<quint64, const char *, const char *> cases[] = {
        {0, "Zero KB", "Zero KB"},
        {1, "1 byte", "1 byte"},
        {1023, "1,023 bytes", "1.023 bytes"},
        {1024, "1 KB", "1 KB"},
        {1536 * 1024, "1.5 MB", "1,5 MB"},
        {quint64(16) << 30, "16 GB", "16 GB"},
        {(quint64(5) << 40) + (quint64(1) << 39), "5.5 TB", "5,5 TB"},
        {quint64(3) << 60, "3 EB", "3 EB"},
        {~quint64(0), "8 EB", "8 EB"},
    };
    for (const auto &[bytes, inEnglish, inGerman] : cases) {
        EXPECT_EQ(kit::memorySizeText(bytes, english), QString::fromUtf8(inEnglish)) << bytes;
        EXPECT_EQ(kit::memorySizeText(bytes, german), QString::fromUtf8(inGerman)) << bytes;
    }
}

} // namespace
