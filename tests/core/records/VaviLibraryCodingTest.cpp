/*
 * Guards the stored JSON form of the library: what is written, what is read back and how bad input
 * is reported. Values go out through encode or toJson and come back through decode, decodePadded
 * or fromJson, and these paths have to agree with each other. Comparisons rest on the equality
 * operators, so one test proves that those notice a change in each listed field. Failures must
 * name the exact place, as in "items[1].date", and very large or deeply nested input must end in a
 * value or an error.
 */
#include "core/records/VaviLibrary.h"
#include "kit/json/MemberArrayScanThread.h"
#include "tests/core/records/FullItem.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

using namespace Qt::StringLiterals;
using namespace vavi;

namespace {

using recordstest::fullItem;

// The JSON of an entry with nothing but its required keys, under the full item's id.
QJsonObject minimalItemJson()
{
    // Going through make and toJson fills in the fingerprint, dates and counters, so the object
    // decodes until a test breaks it.
    return VaviItem::make({.id = fullItem().id, .kind = VaviKind::text, .date = kit::Date{726000000}}).toJson();
}

TEST(VaviLibraryCoding, RoundTripsEveryField)
{
    const VaviItem full = fullItem();
    // The counterpart to the full item: its optionals are unset, so the round trip also covers
    // absent keys.
    const VaviItem plain = VaviItem::make({.id = QUuid::createUuid(), .kind = VaviKind::text, .date = kit::Date{1}});
    // The second id belongs to no item in the library, and it must survive the round trip too.
    const Pinboard board{QUuid::createUuid(), u"Work"_s, u"blue"_s, u"star"_s, {full.id, QUuid::createUuid()}};
    const VaviLibrary library{.version = 3, .items = {full, plain}, .pinboards = {board}};

    const auto decoded = VaviLibrary::decode(library.encode().value());
    // The streamed part runs only when the assertion fails, so error() is not called on a result
    // that holds a value.
    ASSERT_TRUE(decoded.has_value()) << decoded.error().message().toStdString();
    EXPECT_EQ(*decoded, library);

    // The stored bytes are plain JSON that any reader takes, and the two paths agree.
    const QJsonDocument document = QJsonDocument::fromJson(library.encode().value());
    ASSERT_TRUE(document.isObject());
    EXPECT_EQ(VaviLibrary::fromJson(document.object()), library);
    // Indented output adds whitespace between the tokens, which decode has to accept as well as
    // its own compact form.
    EXPECT_EQ(VaviLibrary::decode(QJsonDocument(library.toJson()).toJson(QJsonDocument::Indented)), library);

    // Absent optionals are left out, never written as null; required ones are always there.
    const QJsonObject plainJson = plain.toJson();
    for (const char *key : {"text", "rtf", "html", "filePaths", "image", "linkTitle", "colorHex", "appID",
                            "appName", "lastPasted", "customTitle", "ocrText", "expiresAt", "original"})
        EXPECT_FALSE(plainJson.contains(QLatin1StringView(key))) << key;
    // details is a required key, so an empty list is written as an empty array and not left out.
    EXPECT_EQ(plainJson.value(u"details"), QJsonArray());
    EXPECT_EQ(plainJson.value(u"id").toString(), kit::uuidText(plain.id));
    // Raw bytes are stored as Base64 with its padding; the reader rejects a value without it.
    EXPECT_EQ(full.toJson().value(u"rtf").toString(), u"e1xydGYxIEhlbGxvfQ=="_s);

    EXPECT_EQ(VaviLibrary::decode(VaviLibrary().encode().value()), VaviLibrary());
}

// What the library writes is what the store's scan reads fast: a writer that changed the shape
// would leave every start on the slower general path without anything failing.
TEST(VaviLibraryCoding, WritesTheShapeTheEntriesScanFinds)
{
    const Pinboard board{QUuid::createUuid(), u"Work"_s, u"blue"_s, u"star"_s, {fullItem().id}};
    // The empty library is included because the scan must also find an items array with nothing in
    // it.
    for (const VaviLibrary &library :
         {VaviLibrary{.items = {fullItem(), fullItem(), fullItem()}, .pinboards = {board}}, VaviLibrary{}}) {
        QByteArray bytes = library.encode().value();
        // Taken before the spare room is added: the views below must end at the JSON, not at the
        // padding.
        const auto size = bytes.size();
        // decodePadded needs this much room behind the document. reserve may move the buffer, so
        // constData is only called afterwards, and bytes must not change again while the views are
        // in use.
        bytes.reserve(size + VaviLibrary::decodePadding);
        kit::json::MemberArrayScanThread scan(VaviLibrary::itemsMember);
        const auto items = scan.finish(QByteArrayView(bytes.constData(), size));
        ASSERT_TRUE(items.has_value());
        // Checked before decoding, so that a wrong number of found entries is reported as a scan
        // error and not as unequal libraries.
        ASSERT_EQ(items->objects.size(), static_cast<std::size_t>(library.items.size()));
        // The scan result and the view passed here describe the same bytes; a result from another
        // buffer would not fit.
        EXPECT_EQ(VaviLibrary::decodePadded(QByteArrayView(bytes.constData(), size), *items), library);
    }
}

TEST(VaviLibraryCoding, EqualityCoversEveryField)
{
    // One row per field: changing that field alone must make the values unequal.
    struct ItemCase {
        const char *field;
        std::function<void(VaviItem &)> change;
    };
    // Rows that go through image-> or original-> need a base item with both set. Rows that clear
    // an optional need it filled in the base, as the change would otherwise do nothing and the row
    // would fail. A new field is covered only once a row for it is added.
    const ItemCase itemCases[] = {
        {"id", [](VaviItem &i) { i.id = QUuid::fromString(u"00000000-0000-4000-8000-000000000001"_s); }},
        {"kind", [](VaviItem &i) { i.kind = VaviKind::code; }},
        {"text", [](VaviItem &i) { i.text = u"Hellp"_s; }},
        {"rtf", [](VaviItem &i) { i.rtf = std::nullopt; }},
        {"html", [](VaviItem &i) { i.html = kit::PackedBytes(QByteArray("<i>Hello</i>")); }},
        {"filePaths", [](VaviItem &i) { i.filePaths = QStringList{u"/b"_s}; }},
        {"image.type", [](VaviItem &i) { i.image->type = u"public.jpeg"_s; }},
        {"image.width", [](VaviItem &i) { i.image->width += 1; }},
        {"image.height", [](VaviItem &i) { i.image->height += 1; }},
        {"image.byteCount", [](VaviItem &i) { i.image->byteCount += 1; }},
        {"image.digest", [](VaviItem &i) { i.image->digest = u"cd"_s; }},
        {"linkTitle", [](VaviItem &i) { i.linkTitle = std::nullopt; }},
        {"colorHex", [](VaviItem &i) { i.colorHex = u"#000000"_s; }},
        {"details", [](VaviItem &i) { i.details = {VaviDetail::oneTimeCode, VaviDetail::email}; }},
        {"appID", [](VaviItem &i) { i.appID = u"org.other"_s; }},
        {"appName", [](VaviItem &i) { i.appName = std::nullopt; }},
        {"date", [](VaviItem &i) { i.date = i.date.adding(1); }},
        {"firstCopied", [](VaviItem &i) { i.firstCopied = i.firstCopied.adding(-1); }},
        {"timesCopied", [](VaviItem &i) { i.timesCopied += 1; }},
        {"timesPasted", [](VaviItem &i) { i.timesPasted += 1; }},
        {"lastPasted", [](VaviItem &i) { i.lastPasted = std::nullopt; }},
        {"customTitle", [](VaviItem &i) { i.customTitle = u"Yours"_s; }},
        {"ocrText", [](VaviItem &i) { i.ocrText = std::nullopt; }},
        {"isSensitive", [](VaviItem &i) { i.isSensitive = false; }},
        {"expiresAt", [](VaviItem &i) { i.expiresAt = std::nullopt; }},
        {"fingerprint", [](VaviItem &i) { i.fingerprint += u'0'; }},
        {"original.kind", [](VaviItem &i) { i.original->kind = VaviKind::link; }},
        {"original.text", [](VaviItem &i) { i.original->text = u"He"_s; }},
        {"original.rtf", [](VaviItem &i) { i.original->rtf = std::nullopt; }},
        {"original.html", [](VaviItem &i) { i.original->html = kit::PackedBytes(QByteArray()); }},
    };
    const VaviItem base = fullItem();
    for (const ItemCase &c : itemCases) {
        // A fresh copy for each row keeps the changes from adding up, which would hide a field
        // that equality ignores.
        VaviItem other = base;
        c.change(other);
        EXPECT_NE(base, other) << c.field;
    }

    struct BoardCase {
        const char *field;
        std::function<void(Pinboard &)> change;
    };
    // The last row swaps two ids without adding or removing one, so a board's order counts in the
    // comparison.
    const BoardCase boardCases[] = {
        {"id", [](Pinboard &b) { b.id = QUuid::fromString(u"00000000-0000-4000-8000-000000000002"_s); }},
        {"name", [](Pinboard &b) { b.name = u"m"_s; }},
        {"color", [](Pinboard &b) { b.color = u"d"_s; }},
        {"symbol", [](Pinboard &b) { b.symbol = u"t"_s; }},
        {"itemIDs order", [](Pinboard &b) { std::swap(b.itemIDs[0], b.itemIDs[1]); }},
    };
    // Two different ids are needed here: swapping equal ones would leave the board unchanged.
    const Pinboard board{QUuid::fromString(u"00000000-0000-4000-8000-000000000003"_s), u"n"_s, u"c"_s, u"s"_s,
                         {QUuid::fromString(u"00000000-0000-4000-8000-000000000004"_s),
                          QUuid::fromString(u"00000000-0000-4000-8000-000000000005"_s)}};
    for (const BoardCase &c : boardCases) {
        Pinboard other = board;
        c.change(other);
        EXPECT_NE(board, other) << c.field;
    }
}

TEST(VaviLibraryCoding, CorruptItemsFailWithTheKeyNamed)
{
    using Code = kit::json::Error::Code;
    struct Case {
        const char *name;
        std::function<void(QJsonObject &)> corrupt;
        Code code;
        QString path;
    };
    // missingKey stands for an absent required key, wrongType for the wrong JSON type, and
    // badValue for the right type with content that cannot be read. A fraction in a counter counts
    // as wrongType although it is a JSON number. Indexes in paths start at 0, so "details[1]" is
    // the second detail, the first one being valid.
    const Case cases[] = {
        {"missing fingerprint", [](QJsonObject &o) { o.remove(u"fingerprint"); }, Code::missingKey, u"fingerprint"_s},
        {"missing details", [](QJsonObject &o) { o.remove(u"details"); }, Code::missingKey, u"details"_s},
        {"kind capitalised", [](QJsonObject &o) { o[u"kind"] = u"RichText"_s; }, Code::badValue, u"kind"_s},
        {"unknown detail", [](QJsonObject &o) { o[u"details"] = QJsonArray{u"email"_s, u"iban"_s}; }, Code::badValue,
         u"details[1]"_s},
        {"braced id", [](QJsonObject &o) { o[u"id"] = u"{6BA7B810-9DAD-11D1-80B4-00C04FD430C8}"_s; }, Code::badValue,
         u"id"_s},
        {"short id", [](QJsonObject &o) { o[u"id"] = u"6BA7B810-9DAD-11D1-80B4"_s; }, Code::badValue, u"id"_s},
        {"rtf without padding", [](QJsonObject &o) { o[u"rtf"] = u"aGk"_s; }, Code::badValue, u"rtf"_s},
        {"date as text", [](QJsonObject &o) { o[u"date"] = u"2024-01-01"_s; }, Code::wrongType, u"date"_s},
        {"counter fraction", [](QJsonObject &o) { o[u"timesCopied"] = 1.5; }, Code::wrongType, u"timesCopied"_s},
        {"flag as number", [](QJsonObject &o) { o[u"isSensitive"] = 1; }, Code::wrongType, u"isSensitive"_s},
        {"paths not strings", [](QJsonObject &o) { o[u"filePaths"] = QJsonArray{1}; }, Code::wrongType,
         u"filePaths[0]"_s},
        {"image without digest", [](QJsonObject &o) {
             // Starting from a complete image leaves the digest as the only missing key, so no
             // other error can come first.
             QJsonObject image = fullItem().toJson()[u"image"].toObject();
             image.remove(u"digest");
             // toObject gives a copy, so the changed image has to be put into the item explicitly.
             o[u"image"] = image;
         }, Code::missingKey, u"image.digest"_s},
        {"original bad kind", [](QJsonObject &o) { o[u"original"] = QJsonObject{{u"kind"_s, u"x"_s}}; },
         Code::badValue, u"original.kind"_s},
    };
    for (const Case &c : cases) {
        // Built anew for each row, so that one row's damage does not reach the next.
        QJsonObject object = minimalItemJson();
        c.corrupt(object);
        const auto result = VaviItem::fromJson(object);
        // An assertion that stops the test, because reading error() from a successful result is
        // not allowed.
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().code, c.code) << c.name;
        EXPECT_EQ(result.error().path, c.path) << c.name;

        // The stored document's own reader agrees key for key.
        const QJsonObject library{{u"version"_s, 1}, {u"items"_s, QJsonArray{object}}, {u"pinboards"_s, QJsonArray()}};
        // The same broken item inside a library must give the same code, with "items[0]." in front
        // of the path.
        const auto decoded = VaviLibrary::decode(QJsonDocument(library).toJson());
        ASSERT_FALSE(decoded.has_value()) << c.name;
        EXPECT_EQ(decoded.error().code, c.code) << c.name;
        EXPECT_EQ(decoded.error().path, u"items[0]."_s + c.path) << c.name;
    }
}

TEST(VaviLibraryCoding, NullOptionalsAndUnknownKeysRead)
{
    QJsonObject object = minimalItemJson();
    // An explicit null reads like an absent key. toJson never writes one, so it is put in by hand.
    object[u"text"] = QJsonValue::Null;
    object[u"original"] = QJsonValue::Null;
    object[u"futureKey"] = u"ignored"_s;
    // Ids are written in one case but read in either; the lower-case form must give the same id.
    object[u"id"] = object[u"id"].toString().toLower();
    const auto item = VaviItem::fromJson(object);
    ASSERT_TRUE(item.has_value()) << item.error().message().toStdString();
    EXPECT_EQ(item->text, std::nullopt);
    EXPECT_EQ(item->original, std::nullopt);
    EXPECT_EQ(item->id, fullItem().id);
    // Unknown keys are accepted but not kept, so they are gone once the item is written again.
    EXPECT_FALSE(item->toJson().contains(u"futureKey"));
}

TEST(VaviLibraryCoding, OneBadPartFailsTheWholeLibrary)
{
    const QJsonObject good = minimalItemJson();
    // The good item goes first in the "bad item" row, so the reported index has to be 1 and cannot
    // be a fixed 0.
    QJsonObject bad = good;
    bad.remove(u"date");
    const QJsonObject board{{u"id"_s, kit::uuidText(QUuid::createUuid())}, {u"name"_s, u"n"_s},
                            {u"color"_s, u"c"_s}, {u"symbol"_s, u"s"_s}, {u"itemIDs"_s, QJsonArray()}};
    QJsonObject boardWithoutIDs = board;
    boardWithoutIDs.remove(u"itemIDs");
    QJsonObject boardBadID = board;
    boardBadID[u"itemIDs"] = QJsonArray{u"nope"_s};

    struct Case {
        const char *name;
        QJsonObject document;
        QString path;
    };
    // One fault anywhere rejects the document; no row yields a library with the bad part left out.
    // The path leads from the top level to the fault, so a missing pinboards key is reported by
    // its bare name and a bad id on a board as "pinboards[0].itemIDs[0]".
    const Case cases[] = {
        {"bad item", {{u"version"_s, 1}, {u"items"_s, QJsonArray{good, bad}}, {u"pinboards"_s, QJsonArray()}},
         u"items[1].date"_s},
        {"no pinboards", {{u"version"_s, 1}, {u"items"_s, QJsonArray{good}}}, u"pinboards"_s},
        {"board without ids", {{u"version"_s, 1}, {u"items"_s, QJsonArray()}, {u"pinboards"_s, QJsonArray{boardWithoutIDs}}},
         u"pinboards[0].itemIDs"_s},
        {"board bad id", {{u"version"_s, 1}, {u"items"_s, QJsonArray()}, {u"pinboards"_s, QJsonArray{boardBadID}}},
         u"pinboards[0].itemIDs[0]"_s},
        {"version text", {{u"version"_s, u"1"_s}, {u"items"_s, QJsonArray()}, {u"pinboards"_s, QJsonArray()}},
         u"version"_s},
    };
    for (const Case &c : cases) {
        const auto result = VaviLibrary::decode(QJsonDocument(c.document).toJson());
        ASSERT_FALSE(result.has_value()) << c.name;
        EXPECT_EQ(result.error().path, c.path) << c.name;
    }

    // Ids on a board that no entry has are kept as they are.
    QJsonObject dangling = board;
    dangling[u"itemIDs"] = QJsonArray{kit::uuidText(QUuid::createUuid())};
    const auto kept = VaviLibrary::decode(QJsonDocument(QJsonObject{
        {u"version"_s, 1}, {u"items"_s, QJsonArray()}, {u"pinboards"_s, QJsonArray{dangling}}}).toJson());
    ASSERT_TRUE(kept.has_value());
    // The id is kept although items is empty, so decoding does not check boards against the
    // entries.
    EXPECT_EQ(kept->pinboards.first().itemIDs.size(), 1);
}

TEST(VaviLibraryCoding, HugeDocumentsGiveAValueOrAnError)
{
    // A string of 100 MiB under an unknown key: the reader has to get past it and still return the
    // library.
    QByteArray huge = R"({"version":1,"items":[],"pinboards":[],"junk":")";
    huge += QByteArray(100 * 1024 * 1024, 'x');
    huge += R"("})";
    EXPECT_TRUE(VaviLibrary::decode(huge).has_value());
    // Gives the large buffer back before the next document is built.
    huge.clear();

    QByteArray wide = R"({"version":1,"items":[)";
    // The loop and the closing part make 1,000,001 numbers where objects belong. The error must
    // name the first one, index 0.
    for (int i = 0; i < 1'000'000; ++i)
        wide += "1,";
    wide += R"(1],"pinboards":[]})";
    const auto result = VaviLibrary::decode(wide);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().path, u"items[0]"_s);

    // Brackets opened 200,000 deep and never closed. A reader that called itself for each level
    // without a limit could run out of stack here instead of returning an error.
    EXPECT_FALSE(VaviLibrary::decode(QByteArray(200000, '[')).has_value());
}

} // namespace
