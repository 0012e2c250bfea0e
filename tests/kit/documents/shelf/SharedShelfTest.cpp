/*
 * Checks the value type behind the shared shelf: reading and writing it as JSON, adding and
 * removing items, patching them, noting a boot and merging older data. Most checks compare items
 * by key, which for the items built here is their path. Nearly all of the work is in memory. Files
 * are written where the code has to look at the disk, for made files that may be deleted and for
 * bookmarks.
 */
#include "kit/documents/shelf/SharedShelf.h"
#include "kit/documents/shelf/ShelfBookmark.h"

#include "tests/kit/documents/common/SharedDocumentTestSupport.h"

#include <QJsonDocument>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedShelf;
using kit::ShelfItem;

// Without an explicit id, the id is derived from the path, so two items for one path are equal in
// id as well. Pass an id to get the same key under another id.
ShelfItem pathItem(const QString &path, bool made = false, std::optional<QUuid> id = std::nullopt)
{
    return ShelfItem{.id = id.value_or(ShelfItem::derivedID(path.toUtf8())),
                     .bookmark = {},
                     .name = path.section(u'/', -1),
                     .added = Date{0},
                     .made = made,
                     .path = path};
}

QJsonObject shelfJson(const char *text)
{
    return QJsonDocument::fromJson(text).object();
}

// Keeps the order of the items, so comparing the result checks their order too.
QStringList shelfKeys(const QList<ShelfItem> &items)
{
    QStringList keys;
    for (const ShelfItem &item : items)
        keys.append(item.key());
    return keys;
}

using SharedShelfTest = SharedFolderTest;

} // namespace

TEST_F(SharedShelfTest, ReadsEachFieldOnItsOwn)
{
    const SharedShelf empty = SharedShelf::fromJson({}).value();
    EXPECT_EQ(empty, SharedShelf{});
    // An unset boot time and session are left out of the JSON.
    EXPECT_EQ(QJsonDocument(empty.toJson()).toJson(QJsonDocument::Compact),
              R"({"items":[],"keepsAfterRestart":true,"merged":[],"version":1})");

    // Each member of the wrong type falls back to its default without spoiling the others. One bad
    // entry is enough to drop the whole "merged" list.
    const SharedShelf odd = SharedShelf::fromJson(shelfJson(R"({"keepsAfterRestart":"no","items":{},"merged":["a",1],
        "bootTime":5,"bootSession":"S","other":1})")).value();
    EXPECT_TRUE(odd.keepsAfterRestart);
    EXPECT_TRUE(odd.items.isEmpty());
    EXPECT_TRUE(odd.merged.isEmpty());
    EXPECT_EQ(odd.bootTime, Date{5});
    EXPECT_EQ(odd.bootSession, u"S"_s);
    // Unlike ClipboardPins, the shelf does not carry unknown members over to the next save.
    EXPECT_FALSE(odd.toJson().contains(u"other"_s));

    // Three of the six entries survive. Those with neither path nor bookmark and the bare number
    // are dropped, while an empty or unreadable bookmark does no harm as long as there is a path.
    const SharedShelf read = SharedShelf::fromJson(shelfJson(R"({"items":[{"path":"/Users/a/x.txt"},{},{"path":""},
        {"bookmark":"","path":"/b"},{"bookmark":"not base64!","path":"/c"},3]})")).value();
    ASSERT_EQ(read.items.size(), 3);
    EXPECT_EQ(read.items[0].id, ShelfItem::derivedID(QByteArrayView("/Users/a/x.txt")));
    // Reading the same entry again has to give the same id, otherwise an item stored without one
    // would change identity on each read.
    EXPECT_EQ(read.items[0].id, SharedShelf::fromJson(shelfJson(R"({"items":[{"path":"/Users/a/x.txt"}]})"))->items[0].id);
    EXPECT_EQ(read.items[0].name, u"x.txt"_s);
    EXPECT_EQ(read.items[0].added, kit::distantPast);
    EXPECT_FALSE(read.items[0].made);
    EXPECT_EQ(shelfKeys(read.items), (QStringList{u"/Users/a/x.txt"_s, u"/b"_s, u"/c"_s}));
    EXPECT_FALSE(read.items[0].toJson().contains(u"bootTime"_s));

    const QUuid derived = ShelfItem::derivedID(QByteArrayView("abc"));
    const QByteArray bytes = derived.toRfc4122();
    // The id is the first 16 bytes of the hash with the version and variant bits overwritten: byte
    // 6 goes from 0xCF to 0x5F and byte 8 from 0x41 to 0x81.
    EXPECT_EQ(static_cast<quint8>(bytes[6]) & 0xF0, 0x50);
    EXPECT_EQ(static_cast<quint8>(bytes[8]) & 0xC0, 0x80);
    // The SHA-256 of "abc" begins ba7816bf 8f01cfea 414140de 5dae2223.
    EXPECT_EQ(derived, QUuid::fromString("BA7816BF-8F01-5FEA-8141-40DE5DAE2223"_L1));
}

TEST_F(SharedShelfTest, DisplayPathsDropPrivateOnlyBeforeTheSystemRoots)
{
    // The prefix goes when a whole "var", "tmp" or "etc" component follows, so "/private/varx"
    // keeps it.
    const std::pair<const char *, const char *> rows[] = {
        {"/private/var/folders/x", "/var/folders/x"}, {"/private/var", "/var"}, {"/private/tmp/a", "/tmp/a"},
        {"/private/etc", "/etc"},                     {"/private/varx", "/private/varx"}, {"/private/Users", "/private/Users"},
    };
    for (const auto &[path, shown] : rows)
        EXPECT_EQ(SharedShelf::displayPath(QString::fromUtf8(path)), QString::fromUtf8(shown)) << path;
}

TEST_F(SharedShelfTest, AddPutsNewKeysInFrontAndOrphansAreOnlyUnreferencedMadeFiles)
{
    SharedShelf shelf{.items = {pathItem(u"/k"_s)}};
    // Of the three items, "/k" is already on the shelf and the second "/a" repeats one in the same
    // call. Both are skipped, and the result lists just what was added.
    const QList<ShelfItem> added = shelf.add({pathItem(u"/a"_s), pathItem(u"/k"_s, true), pathItem(u"/a"_s, true)});
    EXPECT_EQ(shelfKeys(added), QStringList{u"/a"_s});
    EXPECT_EQ(shelfKeys(shelf.items), (QStringList{u"/a"_s, u"/k"_s}));
    shelf.remove({});
    EXPECT_EQ(shelf.items.size(), 2);

    const SharedShelf before{.items = {pathItem(u"/made/1"_s, true), pathItem(u"/made/2"_s, true), pathItem(u"/mine"_s)}};
    SharedShelf after{.items = {pathItem(u"/made/2"_s, false, QUuid::fromString("22222222-2222-4222-8222-222222222222"_L1))}};
    // An orphan is a made item whose key is gone from the later shelf. "/made/2" is still there
    // under another id and without the made flag, so it counts as referenced, and "/mine" was not
    // made by the shelf.
    EXPECT_EQ(shelfKeys(SharedShelf::orphans(before, after)), QStringList{u"/made/1"_s});
    after.clear();
    EXPECT_EQ(shelfKeys(SharedShelf::orphans(before, after)), (QStringList{u"/made/1"_s, u"/made/2"_s}));

    // Only a made file really inside the made-files folder may be deleted.
    const QString madeFolder = m_base + u"/made"_s;
    writeAll(madeFolder + u"/inside"_s, "x");
    writeAll(m_base + u"/outside"_s, "x");
    // The third path begins with the folder's name but leads out of it through "..", so comparing
    // the start of the string would not be enough.
    const SharedShelf written{.items = {pathItem(madeFolder + u"/inside"_s, true), pathItem(m_base + u"/outside"_s, true),
                                        pathItem(madeFolder + u"/../outside"_s, true)}};
    EXPECT_EQ(shelfKeys(SharedShelf::deletableOrphans(written, SharedShelf{}, madeFolder)), QStringList{madeFolder + u"/inside"_s});
}

TEST_F(SharedShelfTest, PatchLeavesItemsAnotherProgramChanged)
{
    // The three items differ in id alone, so the patch must find its targets by id and not by
    // path.
    const ShelfItem kept{.id = QUuid::fromString("11111111-1111-4111-8111-111111111111"_L1), .bookmark = "old", .name = u"a"_s,
                         .added = Date{0}, .made = false, .path = u"/a"_s};
    ShelfItem changed = kept;
    changed.id = QUuid::fromString("22222222-2222-4222-8222-222222222222"_L1);
    ShelfItem goneItem = kept;
    goneItem.id = QUuid::fromString("33333333-3333-4333-8333-333333333333"_L1);
    const SharedShelf stored{.items = {kept, changed, goneItem}};

    SharedShelf::Patch patch;
    patch.found.insert(kept.id, {.lookedAt = "old", .bookmark = std::nullopt, .name = u"b"_s, .path = u"/b"_s});
    // An entry applies only while the stored bookmark is still the one that was looked at. Here
    // "older" no longer matches "old", so neither this change nor the removal below may touch the
    // item.
    patch.found.insert(changed.id, {.lookedAt = "older", .bookmark = "new", .name = u"c"_s, .path = u"/c"_s});
    patch.gone.insert(goneItem.id, "old");
    patch.gone.insert(changed.id, "older");
    // Nothing found yet is an empty patch; a found file keeps its bookmark unless told.
    EXPECT_TRUE(SharedShelf::Patch{}.isEmpty());
    EXPECT_EQ(SharedShelf::Patch::Found{}.bookmark, std::nullopt);
    EXPECT_EQ(SharedShelf::Earlier{}.keepsAfterRestart, std::nullopt);
    EXPECT_EQ(SharedShelf::Boot{}.session, std::nullopt);
    SharedShelf shelf = stored;
    shelf.apply(patch);
    ASSERT_EQ(shelf.items.size(), 2);
    // The patch gave no new bookmark, so the old one stays while name and path change.
    EXPECT_EQ(shelf.items[0].bookmark, "old");
    EXPECT_EQ(shelf.items[0].path, u"/b"_s);
    EXPECT_EQ(shelf.items[1], changed);
    shelf = stored;
    shelf.apply({});
    EXPECT_EQ(shelf, stored);
}

TEST_F(SharedShelfTest, NewBootClearsOnlyNotedUnkeptItems)
{
    const Date t{1000};
    // Sessions decide when both sides have one, so 7200 seconds make no difference within session
    // "A". If either is missing, the times decide, in both directions: 59 seconds apart is the
    // same boot, 61 is another. With nothing stored there was no earlier boot to compare with, so
    // the items stay.
    const struct {
        const char *name;
        std::optional<Date> storedTime;
        std::optional<QString> storedSession;
        bool keeps;
        kit::ShelfBoot boot;
        bool cleared;
        bool recorded;
    } rows[] = {
        {"first use keeps items", std::nullopt, std::nullopt, false, {t, u"A"_s}, false, true},
        {"same session hours apart", t, u"A"_s, false, {t.adding(7200), u"A"_s}, false, false},
        {"other session same time", t, u"A"_s, false, {t, u"B"_s}, true, true},
        {"no session 59 s apart", t, std::nullopt, false, {t.adding(59), std::nullopt}, false, false},
        {"no session 61 s apart", t, u"A"_s, false, {t.adding(-61), std::nullopt}, true, true},
        {"kept after restart", t, u"A"_s, true, {t, u"B"_s}, false, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        SharedShelf shelf{.items = {pathItem(u"/a"_s)}, .keepsAfterRestart = row.keeps, .bootTime = row.storedTime,
                          .bootSession = row.storedSession};
        EXPECT_EQ(shelf.noteBoot(row.boot, SharedShelf::bootTolerance), row.cleared);
        EXPECT_EQ(shelf.items.isEmpty(), row.cleared);
        EXPECT_EQ(shelf.bootTime, row.recorded ? std::optional<Date>(row.boot.time) : row.storedTime);
        // A newly recorded boot replaces the session even with none, as in the 61 second row,
        // where "A" is dropped. For the same boot the stored time and session stay untouched, so
        // small differences do not add up.
        EXPECT_EQ(shelf.bootSession, row.recorded ? row.boot.session : row.storedSession);
    }
}

TEST_F(SharedShelfTest, OlderShelfDataMergesOncePerSourceBehindOurs)
{
    // The file has to exist before a bookmark can be made for it.
    writeAll(m_base + u"/f"_s, "x");
    const QByteArray mark = kit::ShelfBookmark::make(m_base + u"/f"_s).value();
    // %1 is a real bookmark for the file and %2 is one that cannot be resolved. The entry with an
    // empty bookmark and the one without any are dropped, which leaves four of the six.
    const QByteArray data = uR"([{"bookmark":"%1","made":"yes"},{"bookmark":""},{"name":"n"},
        {"bookmark":"%2","name":"n","scoped":true,"id":"11111111-1111-4111-8111-111111111111"},
        {"bookmark":"%1","scoped":true,"id":"11111111-1111-4111-8111-111111111111"},
        {"bookmark":"%2","added":5}])"_s.arg(QString::fromLatin1(mark.toBase64()), QString::fromLatin1(QByteArray("foreign").toBase64())).toUtf8();
    const QList<ShelfItem> earlier = SharedShelf::earlierItems(data, Date{100});
    ASSERT_EQ(earlier.size(), 4);
    EXPECT_EQ(earlier[0].path, m_base + u"/f"_s);
    EXPECT_EQ(earlier[0].name, u"f"_s);
    // "yes" is not a boolean, so it reads as false.
    EXPECT_FALSE(earlier[0].made);
    EXPECT_EQ(earlier[0].added, Date{100});
    EXPECT_EQ(earlier[1].name, u"n"_s);
    // Items without a date get the given one less a second for each item kept before them, so 100
    // and then 99. Dropped entries do not count, and a stored date such as 5 is used as it is.
    EXPECT_EQ(earlier[1].added, Date{99});
    EXPECT_EQ(earlier[3].added, Date{5});
    const auto scoped = SharedShelf::earlierScopedBookmarks(data);
    EXPECT_EQ(scoped.size(), 1);
    // Both scoped entries have the same id, and the first one wins.
    EXPECT_EQ(scoped.value(QUuid::fromString("11111111-1111-4111-8111-111111111111"_L1)), "foreign");

    SharedShelf shelf{.items = {pathItem(m_base + u"/f"_s)}};
    const QList<ShelfItem> merged = shelf.merge(earlier, false, QString(SharedShelf::ostrelSource));
    // The two items for the file are already on the shelf by path, so just the two unresolved ones
    // are added.
    EXPECT_EQ(merged.size(), 2);
    EXPECT_EQ(shelf.items.size(), 3);
    EXPECT_FALSE(shelf.keepsAfterRestart);
    // Once the source is noted, the whole call is ignored, including its "true" for
    // keepsAfterRestart.
    EXPECT_TRUE(shelf.merge(earlier, true, QString(SharedShelf::ostrelSource)).isEmpty());
    EXPECT_FALSE(shelf.keepsAfterRestart);
    EXPECT_EQ(shelf.merged, QStringList{u"ostrel"_s});
}
