#include "kit/foundation/ChunkedList.h"
#include "kit/foundation/CompactText.h"
#include "kit/json/JsonFields.h"
#include "kit/json/JsonOnDemand.h"
#include "kit/json/MemberArrayScanner.h"
#include "tests/kit/json/JsonTestNote.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>
#include <random>
#include <set>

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

// Characters, escapes among them, that the string readers must read wherever they stand.
const QByteArray stringTokens[] = {"\xc3\xa9", "\xe6\xbc\xa2", "\xf0\x9f\x98\x80", R"(\n)", R"(\u00e9)", R"(\ud83d\ude00)",
                                   R"(\")", R"(\\)", R"(\/)", "\x7f", R"(\u0000)"};

// Plain ASCII is read sixteen bytes at a time: whatever stands at whatever place of a run reads as
// Qt's own JSON reader reads it.
TEST(JsonOnDemand, StringsReadTheSameWhereverTheirCharactersStand)
{
    for (const QByteArray &token : stringTokens) {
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

// The same string read as a compact text, which keeps its UTF-8 and unescapes straight into it,
// and as a QString, which decodes it to UTF-16 on its own road: both hold the same characters
// wherever a character or escape stands, and a bad escape fails both alike.
struct TwoTexts {
    QString text;
    kit::CompactText compact;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &texts)
    {
        f.required("text"_L1, texts.text);
        f.required("compact"_L1, texts.compact);
    }
};

TEST(JsonOnDemand, CompactTextsReadAsStringsRead)
{
    QList<QByteArray> tokens(std::begin(stringTokens), std::end(stringTokens));
    // Lone surrogates, which both readers read as U+FFFD.
    tokens << R"(\ud800)" << R"(\udc00\t)";
    for (const QByteArray &token : tokens) {
        for (qsizetype length = 0; length <= 34; length += 3) {
            for (qsizetype at = 0; at <= length; ++at) {
                const QByteArray inside = QByteArray(at, 'a') + token + QByteArray(length - at, 'b') + token;
                const QByteArray json = R"({"text":")" + inside + R"(","compact":")" + inside + R"("})";
                const auto texts = kit::json::decodeOnDemand<TwoTexts>(json);
                ASSERT_TRUE(texts.has_value()) << json.constData();
                ASSERT_EQ(texts->compact.toString(), texts->text) << json.constData();
                ASSERT_EQ(texts->compact.utf8(), texts->text.toUtf8()) << json.constData();
            }
        }
    }
    for (const QByteArray &bad : {QByteArray(R"(a\x)"), QByteArray(R"(a\u12)"), QByteArray(R"(\u00e)")}) {
        const QByteArray json = R"({"text":"x","compact":")" + bad + R"("})";
        const auto texts = kit::json::decodeOnDemand<TwoTexts>(json);
        ASSERT_FALSE(texts.has_value()) << json.constData();
        EXPECT_EQ(texts.error().code, Error::Code::notJson) << json.constData();
        EXPECT_EQ(texts.error().path, u"compact"_s) << json.constData();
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

// The same notes twice: as a chunked list, which is read a block at a time on several threads, and
// as a plain list, read in one pass.
template <typename List>
struct Notebook {
    List notes;
    QString title;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &book)
    {
        f.required("notes"_L1, book.notes);
        f.required("title"_L1, book.title);
    }
};

QByteArray notebookJson(qsizetype count, const std::function<QByteArray(qsizetype)> &element)
{
    QByteArray json = R"({"title":"t","notes":[)";
    for (qsizetype index = 0; index < count; ++index)
        json += (index ? "," : "") + element(index);
    return json + "]}";
}

QByteArray goodNote(qsizetype index)
{
    // Texts of every length, with escapes and characters beyond ASCII, so the blocks are uneven.
    const QByteArray text = QByteArray(index % 97, 'a') + R"(\"\u00e9\n)" + QByteArray::number(index) + "\xe6\xbc\xa2";
    return R"( {"text":")" + text + R"(","weight":)" + QByteArray::number(static_cast<double>(index) * 0.5) +
           R"(,"counts":[)" + QByteArray::number(index) + "]}\n ";
}

// A long list of records reads in blocks exactly as a list read in one pass: every value, and on
// a failure the same error naming the first element that failed.
TEST(JsonOnDemand, ChunkedListsReadAsOnePassReads)
{
    using Chunked = Notebook<kit::ChunkedList<Note>>;
    using Plain = Notebook<QList<Note>>;
    struct Case {
        const char *what;
        qsizetype count;
        std::function<QByteArray(qsizetype)> element;
    };
    const auto breakAt = [](std::set<qsizetype> bad, QByteArray wrong) -> std::function<QByteArray(qsizetype)> {
        return [bad, wrong](qsizetype index) { return bad.contains(index) ? wrong : goodNote(index); };
    };
    const Case cases[] = {
        {"empty", 0, goodNote},
        {"one", 1, goodNote},
        {"many blocks", 1000, goodNote},
        {"a bad field late", 700, breakAt({650}, R"({"text":"x","counts":[1.5]})")},
        {"the first of two bad", 700, breakAt({90, 600}, R"({"text":"x","weight":"1","counts":[]})")},
        {"a missing key", 300, breakAt({299}, R"({"counts":[]})")},
        {"not an object", 300, breakAt({33}, R"([1])")},
        {"a string", 300, breakAt({0}, R"("x")")},
        {"a bad escape", 300, breakAt({200}, R"({"text":"a\x","counts":[]})")},
        {"bad UTF-8", 300, breakAt({100}, "{\"text\":\"\xff\",\"counts\":[]}")},
    };
    for (const Case &c : cases) {
        const QByteArray json = notebookJson(c.count, c.element);
        const auto chunked = kit::json::decodeOnDemand<Chunked>(json);
        const auto plain = kit::json::decodeOnDemand<Plain>(json);
        ASSERT_EQ(chunked.has_value(), plain.has_value()) << c.what;
        if (!plain) {
            EXPECT_EQ(chunked.error().code, plain.error().code) << c.what;
            EXPECT_EQ(chunked.error().path, plain.error().path) << c.what;
            continue;
        }
        ASSERT_EQ(chunked->notes.size(), c.count) << c.what;
        EXPECT_TRUE(std::equal(chunked->notes.begin(), chunked->notes.end(), plain->notes.begin(), plain->notes.end()))
            << c.what;
        EXPECT_EQ(chunked->title, u"t"_s);
    }
    // Broken structure inside the array fails the whole document either way.
    for (const QByteArray &broken : {QByteArray(R"({"title":"t","notes":[{"text":"x","counts":[1}]})"),
                                     QByteArray(R"({"title":"t","notes":[{"text":"x","counts":[]},)")}) {
        EXPECT_FALSE(kit::json::decodeOnDemand<Chunked>(broken).has_value()) << broken.constData();
        EXPECT_FALSE(kit::json::decodeOnDemand<Plain>(broken).has_value()) << broken.constData();
    }
}

// A document whose list a scan found reads exactly as the general reader reads it, whatever the
// document holds: a good one and many broken at random places (a bracket, quote, backslash
// or comma put in, a byte lost, a piece repeated, the member named again).
TEST(JsonOnDemand, ListsFoundByAScanReadAsTheWholeDocumentReads)
{
    using Chunked = Notebook<kit::ChunkedList<Note>>;
    const QByteArray good = notebookJson(40, goodNote);
    const QByteArray tokens[] = {"{", "}", "[", "]", "\"", "\\", ",", ":", " ", "1", "\"notes\":[]", "\xff"};
    std::mt19937 random(20240611);
    const auto below = [&](qsizetype bound) { return std::uniform_int_distribution<qsizetype>(0, bound - 1)(random); };
    int scanned = 0;
    for (int round = 0; round < 1500; ++round) {
        QByteArray json = good;
        for (int change = round == 0 ? 0 : 1 + static_cast<int>(below(3)); change > 0; --change) {
            const qsizetype at = below(json.size());
            switch (below(4)) {
            case 0: json.insert(at, tokens[below(std::size(tokens))]); break;
            case 1: json.replace(at, 1, tokens[below(std::size(tokens))]); break;
            case 2: json.remove(at, 1); break;
            default: json.insert(at, json.mid(below(json.size()), below(60))); break;
            }
        }
        kit::json::MemberArrayScanner scanner("notes");
        scanner.scan(std::string_view(json.constData(), static_cast<std::size_t>(json.size())));
        const auto array = scanner.result();
        if (!array)
            continue;
        ++scanned;
        QByteArray padded = json;
        padded.reserve(json.size() + static_cast<qsizetype>(simdjson::SIMDJSON_PADDING));
        // The objects are found again in the copy, which has the room the reader needs behind it.
        kit::json::MemberArray moved = *array;
        for (std::string_view &object : moved.objects)
            object = std::string_view(padded.constData() + (object.data() - json.constData()), object.size());
        const auto size = static_cast<std::size_t>(padded.size());
        const auto fromScan = kit::json::decodeOnDemand<Chunked>(
            kit::json::PaddedBytes{padded.constData(), size, static_cast<std::size_t>(padded.capacity())}, moved,
            &Chunked::notes, "notes"_L1);
        const auto whole = kit::json::decodeOnDemand<Chunked>(json);
        // A broken document fails either way; the general reader may fail it as a whole before
        // it reaches the entry the other names.
        ASSERT_EQ(fromScan.has_value(), whole.has_value()) << json.constData();
        if (!whole)
            continue;
        EXPECT_TRUE(std::equal(fromScan->notes.begin(), fromScan->notes.end(), whole->notes.begin(), whole->notes.end()))
            << json.constData();
        EXPECT_EQ(fromScan->title, whole->title);
    }
    // Enough of them keep the shape for the comparison to mean something.
    EXPECT_GT(scanned, 500);
}

} // namespace
