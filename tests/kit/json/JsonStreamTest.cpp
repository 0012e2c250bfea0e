#include "kit/json/JsonStream.h"

#include <gtest/gtest.h>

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

} // namespace
