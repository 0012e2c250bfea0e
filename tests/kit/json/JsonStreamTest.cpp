#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"
#include "kit/json/JsonStream.h"
#include "tests/kit/json/JsonTestNote.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QStringEncoder>

using namespace Qt::StringLiterals;

namespace {

// The bytes a JSON string must come out as, spelled the slow way: every unit JSON requires
// escaped is escaped, and the runs between them go through Qt's own UTF-8 encoder (which writes a
// lone surrogate as U+FFFD).
QByteArray expectedString(QStringView text)
{
    QByteArray out = "\"";
    qsizetype runStart = 0;
    const auto flushRun = [&](qsizetype end) {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
        out += QByteArray(encoder.encode(text.sliced(runStart, end - runStart)));
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x20 && c != u'"' && c != u'\\')
            continue;
        flushRun(i);
        runStart = i + 1;
        switch (c) {
        case u'"': out += "\\\""; break;
        case u'\\': out += "\\\\"; break;
        case u'\n': out += "\\n"; break;
        case u'\r': out += "\\r"; break;
        case u'\t': out += "\\t"; break;
        case u'\b': out += "\\b"; break;
        case u'\f': out += "\\f"; break;
        default: out += "\\u00" + QByteArray::number(c, 16).rightJustified(2, '0');
        }
    }
    flushRun(text.size());
    return out + '"';
}

QByteArray written(QStringView text)
{
    kit::json::StreamWriter out;
    out.string(text);
    return out.take();
}

// Plain ASCII goes eight units at a time and texts in blocks of a few thousand units: whatever
// unit stands at whatever place of a run or a block, the bytes are the same.
TEST(JsonStream, StringsAreEscapedAndEncodedWhereverTheirUnitsStand)
{
    const QChar specials[] = {QChar(u'"'), QChar(u'\\'), QChar(u'\n'), QChar(u'\x01'), QChar(u'\x1f'),
                              QChar(u'\x7f'), QChar(u'é'), QChar(u'漢'), QChar(0xD83D), QChar(0xDE00),
                              QChar(0xFFFF), QChar(0x80), QChar(0x800)};
    for (const QChar special : specials) {
        for (qsizetype length = 1; length <= 20; ++length) {
            for (qsizetype at = 0; at < length; ++at) {
                QString text(length, u'a');
                text[at] = special;
                ASSERT_EQ(written(text), expectedString(text)) << int(special.unicode()) << ' ' << length << ' ' << at;
            }
        }
    }

    const QString smile = u"😀"_s;
    const QString plain = u"plain text of some length "_s.repeated(200);
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"empty", QString()},
        {"a pair", smile},
        {"a pair split by a block's end", QString(4095, u'x') + smile + u"y"_s},
        {"a high surrogate ending a block, then a plain unit", QString(4095, u'x') + QChar(0xD800) + u"y"_s},
        {"a high surrogate at the very end", plain + QChar(0xDBFF)},
        {"a high surrogate before a control character", u"a"_s + QChar(0xD83D) + u"\n"_s + smile},
        {"a low surrogate first", QChar(0xDC00) + plain},
        {"two high surrogates then a low one", QString(QChar(0xD800)) + QChar(0xD801) + QChar(0xDC01)},
        {"only control characters across blocks", QString(9000, QChar(u'\x02'))},
        {"mixed scripts across blocks", (u"Grüße, 漢字 und \"Zitate\"\t😀 "_s).repeated(700)},
    };
    for (const auto &c : cases)
        EXPECT_EQ(written(c.text), expectedString(c.text)) << c.name;
}

// Keys and values share the buffer; a key with characters to escape is escaped as a value is.
TEST(JsonStream, KeysAreWrittenAsStrings)
{
    kit::json::StreamWriter out;
    out.beginObject();
    out.key(u"a\"b"_s);
    out.string(u"é"_s);
    out.key("plain"_L1);
    out.integer(3);
    out.endObject();
    EXPECT_EQ(out.take(), QByteArray(R"({"a\"b":"é","plain":3})"));
}

using jsontest::Note;

TEST(JsonStream, WritesWhatEveryReaderReadsBack)
{
    QString awkward;
    for (char16_t c = 0; c < 0x40; ++c)
        awkward += QChar(c);
    awkward += u"\"\\/é漢字😀\u2028\u007f"_s;
    const double weights[] = {0.0, -0.0, 0.1 + 0.2, 726000000.0, -63114076800.0, 1e300, 5e-324, 123456.789};
    for (const double weight : weights) {
        const Note note{awkward, weight, {0, -1, std::numeric_limits<qint64>::max()}};
        const QByteArray bytes = kit::json::encodeDocument(note).value();

        const auto ours = kit::json::decodeOnDemand<Note>(bytes);
        ASSERT_TRUE(ours.has_value()) << bytes.constData();
        EXPECT_EQ(*ours, note);

        QJsonParseError error{};
        const QJsonDocument qt = QJsonDocument::fromJson(bytes, &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << bytes.constData();
        EXPECT_EQ(kit::json::Codec<Note>::read(qt.object()), note);
    }

    // A lone surrogate cannot travel as UTF-8 and is written as U+FFFD.
    const Note lone{u"a"_s + QChar(0xD800) + u"b"_s, std::nullopt, {}};
    const auto back = kit::json::decodeOnDemand<Note>(kit::json::encodeDocument(lone).value());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->text, u"a\uFFFDb"_s);
    EXPECT_EQ(kit::json::encodeDocument(Note{u"x"_s, std::nullopt, {}}), QByteArray(R"({"text":"x","counts":[]})"));
}

// Written as null, a NaN or infinity would make the strict reader refuse the whole document.
TEST(JsonStream, ANumberThatIsNotFiniteFailsTheDocument)
{
    for (const double weight : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity()}) {
        const auto bytes = kit::json::encodeDocument(Note{u"x"_s, weight, {}});
        ASSERT_FALSE(bytes.has_value()) << weight;
        EXPECT_EQ(bytes.error().code, kit::json::Error::Code::badValue);
    }
}

TEST(JsonStream, Base64MatchesTheStandardEncoding)
{
    static constexpr char raw[] = "\x00\xff\x10 any carnal pleasure\xfe";
    const QByteArray source(raw, sizeof raw - 1);
    for (qsizetype length = 0; length <= source.size(); ++length) {
        const QByteArray bytes = source.first(length);
        kit::json::StreamWriter out;
        out.beginArray();
        out.base64(bytes);
        out.base64(bytes);
        out.endArray();
        const QByteArray expected = '"' + bytes.toBase64() + '"';
        EXPECT_EQ(out.take(), '[' + expected + ',' + expected + ']') << length;
    }
}

} // namespace
