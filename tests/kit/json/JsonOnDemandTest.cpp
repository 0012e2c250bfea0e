#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"
#include "tests/kit/json/JsonTestNote.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;
using kit::json::Error;

namespace {

using jsontest::Note;

kit::json::Result<Note> read(QByteArrayView json)
{
    return kit::json::decodeOnDemand<Note>(json);
}

TEST(JsonOnDemand, StringsAndNumbersDecodeExactly)
{
    const QByteArray json =
        R"({"text":"a\"b\\c\u0000d\ud83d\ude00\/\ud800x\udc00","weight":0.1,"counts":[9223372036854775807,-9223372036854775808,3.0,1e2]})";
    const auto note = read(json);
    ASSERT_TRUE(note.has_value()) << note.error().message().toStdString();
    EXPECT_EQ(note->text, u"a\"b\\c"_s + QChar(u'\0') + u"d😀/\uFFFDx\uFFFD"_s);
    EXPECT_EQ(note->weight, 0.1);
    EXPECT_EQ(note->counts,
              (QList<qint64>{std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::min(), 3, 100}));

    // Spacing, unknown members of any shape, null optionals and a number too small for a double.
    const auto loose = read(" {\n \"extra\" : {\"deep\": [[{}], \"x\"]} ,\"weight\" : null, \"counts\" : [ 1 ] , "
                            "\"text\" : \"\xc3\xa9\" , \"tiny\": 1e-400 }\n ");
    ASSERT_TRUE(loose.has_value()) << loose.error().message().toStdString();
    EXPECT_EQ(*loose, (Note{u"é"_s, std::nullopt, {1}}));
}

// Plain ASCII is read sixteen bytes at a time: whatever stands at whatever place of a run reads as
// Qt's own JSON reader reads it.
TEST(JsonOnDemand, StringsReadTheSameWhereverTheirCharactersStand)
{
    const QByteArray tokens[] = {"\xc3\xa9", "\xe6\xbc\xa2", "\xf0\x9f\x98\x80", R"(\n)", R"(\u00e9)", R"(\ud83d\ude00)",
                                 R"(\")", R"(\\)", R"(\/)", "\x7f", R"(\u0000)"};
    for (const QByteArray &token : tokens) {
        for (qsizetype length = 0; length <= 34; ++length) {
            for (qsizetype at = 0; at <= length; ++at) {
                const QByteArray inside = QByteArray(at, 'a') + token + QByteArray(length - at, 'b');
                const QByteArray json = R"({"text":")" + inside + R"(","counts":[]})";
                const auto note = read(json);
                ASSERT_TRUE(note.has_value()) << json.constData();
                const QString expected = QJsonDocument::fromJson(json).object().value(u"text"_s).toString();
                ASSERT_EQ(note->text, expected) << json.constData();
            }
        }
    }
}

// Every way a document can be wrong gives a typed error naming where, never a value.
TEST(JsonOnDemand, BadDocumentsGiveTypedErrorsWithTheirPath)
{
    struct Bad {
        QByteArray json;
        Error::Code code;
        const char *path;
    };
    const QByteArray deep = QByteArray(64, '[') + QByteArray(64, ']');
    const Bad bad[] = {
        {R"({"text":"x","weight":1e400,"counts":[]})", Error::Code::notJson, "weight"},
        {R"({"text":"x","weight":-1.5e+99999999999999999999,"counts":[]})", Error::Code::notJson, "weight"},
        {R"({"text":"x","counts":[1,1e400]})", Error::Code::notJson, "counts[1]"},
        {"{\"text\":\"\xff\",\"counts\":[]}", Error::Code::notJson, ""},
        {"{\"text\":\"\xc3\",\"counts\":[]}", Error::Code::notJson, ""},
        {R"({"text":"x","counts":[1,2)", Error::Code::notJson, ""},
        {R"({"text":"x","cou)", Error::Code::notJson, ""},
        {"", Error::Code::notJson, ""},
        {R"({"text":"x","counts":)" + deep + "}", Error::Code::wrongType, "counts[0]"},
        {R"({"text":)" + deep + R"(,"counts":[]})", Error::Code::wrongType, "text"},
        {R"({"text":"a\x","counts":[]})", Error::Code::notJson, "text"},
        {R"({"text":"a\u12","counts":[]})", Error::Code::notJson, "text"},
        {R"({"text":"x","counts":[1.5]})", Error::Code::wrongType, "counts[0]"},
        {R"({"text":"x","counts":[1e19]})", Error::Code::wrongType, "counts[0]"},
        {R"({"text":"x","counts":[9223372036854775808]})", Error::Code::wrongType, "counts[0]"},
        {R"({"text":"x","weight":"1","counts":[]})", Error::Code::wrongType, "weight"},
        {R"({"counts":[]})", Error::Code::missingKey, "text"},
        {R"({"text":null,"counts":[]})", Error::Code::missingKey, "text"},
        {R"(["text"])", Error::Code::wrongType, ""},
    };
    for (const Bad &b : bad) {
        const auto result = read(b.json);
        ASSERT_FALSE(result.has_value()) << b.json.constData();
        EXPECT_EQ(result.error().code, b.code) << b.json.constData() << " " << result.error().message().toStdString();
        EXPECT_EQ(result.error().path, QString::fromUtf8(b.path)) << b.json.constData();
    }
}

} // namespace
