/*
 * Holds the rules by which the shelf's list changes: taking items in, removing them, applying
 * located paths and clearing after a restart. An item's `key()` decides duplicates as items come
 * in, while its id ties it to patches and removals. Older data is parsed into `EarlierEntry`
 * values, which `earlierItems` turns into items for `merge` and `earlierScopedBookmarks` into a
 * map under the same ids. `pathOf` and `deletableOrphans` ask the disk about paths; the other
 * operations work on stored values alone.
 */
#include "kit/documents/shelf/SharedShelf.h"

#include "kit/documents/common/LenientList.h"
#include "kit/documents/shelf/ShelfBookmark.h"
#include "kit/json/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// One element of older shelf data; only a missing or empty bookmark fails it.
struct EarlierEntry {
    std::optional<QUuid> id;
    QByteArray bookmark;
    std::optional<QString> name;
    bool made = false;
    std::optional<Date> added;
    bool scoped = false;

    // An entry without a readable id takes one from its bookmark bytes, so separate parses of the
    // same data agree on it.
    QUuid identity() const { return id.value_or(ShelfItem::derivedID(bookmark)); }
};

std::optional<EarlierEntry> earlierEntry(const QJsonValue &element)
{
    // A value that is no object becomes an empty one here, so the read below is harmless and the
    // `isObject` test can wait.
    const QJsonObject object = element.toObject();
    const json::Result<QByteArray> bookmark = json::Codec<QByteArray>::read(object.value("bookmark"_L1));
    if (!element.isObject() || !bookmark || bookmark->isEmpty())
        return std::nullopt;
    const json::Result<QUuid> id = json::Codec<QUuid>::read(object.value("id"_L1));
    const json::Result<Date> added = json::Codec<Date>::read(object.value("added"_L1));
    const QJsonValue name = object.value("name"_L1);
    return EarlierEntry{
        .id = id ? std::optional<QUuid>(*id) : std::nullopt,
        .bookmark = *bookmark,
        .name = name.isString() ? std::optional<QString>(name.toString()) : std::nullopt,
        .made = object.value("made"_L1).toBool(false),
        .added = added ? std::optional<Date>(*added) : std::nullopt,
        .scoped = object.value("scoped"_L1).toBool(false),
    };
}

QList<EarlierEntry> earlierEntries(const QByteArray &data)
{
    const QJsonDocument document = kit::json::parseDocumentOrNull(data);
    return LenientList::read(QJsonValue(document.array()), &earlierEntry);
}

// The items whose key is not yet in `keys`, the first of each key, adding their keys.
QList<ShelfItem> newByKey(const QList<ShelfItem> &given, QSet<QString> &keys)
{
    // `keys` grows during the loop, so repeats within `given` drop out as well: with keys {a}, the
    // list b, a, b gives one b.
    QList<ShelfItem> kept;
    for (const ShelfItem &item : given) {
        const QString key = item.key();
        if (keys.contains(key))
            continue;
        keys.insert(key);
        kept.append(item);
    }
    return kept;
}

QSet<QString> keysOf(const QList<ShelfItem> &items)
{
    QSet<QString> keys;
    keys.reserve(items.size());
    for (const ShelfItem &item : items)
        keys.insert(item.key());
    return keys;
}

std::optional<QString> realPath(const QString &path)
{
    // The canonical path is empty when the file does not exist or a link dangles; that becomes
    // nothing, so no caller compares against an empty prefix.
    const QString real = QFileInfo(path).canonicalFilePath();
    return real.isEmpty() ? std::nullopt : std::optional<QString>(real);
}

} // namespace

QString SharedShelf::displayPath(const QString &path)
{
    for (const QLatin1StringView root : {"/var"_L1, "/tmp"_L1, "/etc"_L1}) {
        const QString privateRoot = u"/private"_s + root;
        // The slash keeps the match to whole components: "/private/var/x" becomes "/var/x" by
        // dropping the 8 characters of "/private", while "/private/variable" stays as it is.
        if (path == privateRoot || path.startsWith(privateRoot + u'/'))
            return path.mid(8);
    }
    return path;
}

QString SharedShelf::pathOf(const QString &path)
{
    // A file that is missing has no canonical path, so its text is merely cleaned; links in it
    // then stay unresolved.
    const QString real = QFileInfo(path).canonicalFilePath();
    return displayPath(real.isEmpty() ? QDir::cleanPath(path) : real);
}

std::optional<QString> SharedShelf::pathFromBookmark(const QByteArray &bookmark)
{
    if (bookmark.isEmpty())
        return std::nullopt;
    const std::optional<QString> recorded = ShelfBookmark::recordedPath(bookmark);
    if (!recorded)
        return std::nullopt;
    return displayPath(QDir::cleanPath(*recorded));
}

QList<ShelfItem> SharedShelf::add(const QList<Item> &added)
{
    // The keys start from the present items, so adding one already on the shelf neither moves nor
    // replaces it: A, B with C, A added becomes C, A, B, and the result is just C.
    QSet<QString> keys = keysOf(items);
    const QList<Item> kept = newByKey(added, keys);
    items = kept + items;
    return kept;
}

void SharedShelf::remove(const QSet<QUuid> &ids)
{
    items.removeIf([&ids](const Item &item) { return ids.contains(item.id); });
}

// An item's path and its bookmark's path can differ once a renamed file was located, so both
// count, and the set reserves two places an item.
QSet<QString> SharedShelf::knownPaths() const
{
    QSet<QString> paths;
    paths.reserve(items.size() * 2);
    for (const Item &item : items) {
        if (item.path)
            paths.insert(*item.path);
        if (std::optional<QString> recorded = pathFromBookmark(item.bookmark))
            paths.insert(std::move(*recorded));
    }
    return paths;
}

// An item of `after` keeps a made file from being an orphan by sharing its id, its path or the
// path in its bookmark. The last matters when the same file was put back under a new id. An item
// whose bookmark records no readable path is judged by the first two.
QList<ShelfItem> SharedShelf::orphans(const SharedShelf &before, const SharedShelf &after)
{
    QSet<QUuid> ids;
    ids.reserve(after.items.size());
    for (const Item &item : after.items)
        ids.insert(item.id);
    const QSet<QString> known = after.knownPaths();
    QList<Item> orphaned;
    for (const Item &item : before.items) {
        if (!item.made || ids.contains(item.id) || (item.path && known.contains(*item.path)))
            continue;
        const std::optional<QString> recorded = pathFromBookmark(item.bookmark);
        if (!recorded || !known.contains(*recorded))
            orphaned.append(item);
    }
    return orphaned;
}

QList<ShelfItem> SharedShelf::deletableOrphans(const SharedShelf &before, const SharedShelf &after, const QString &madeFolder)
{
    // Links are resolved in the folder and the file alike, so a link inside the folder that leads
    // outside does not pass. A folder that does not exist gives an empty list.
    const std::optional<QString> folder = realPath(madeFolder);
    QList<Item> deletable;
    if (!folder)
        return deletable;
    for (const Item &item : orphans(before, after)) {
        const std::optional<QString> path = item.path ? item.path : pathFromBookmark(item.bookmark);
        const std::optional<QString> real = path ? realPath(*path) : std::nullopt;
        // The added slash excludes the folder itself and its siblings: for "/a/made", "/a/made/x"
        // passes and "/a/made2/x" does not. A file already gone has no real path and is left out.
        if (real && real->startsWith(*folder + u'/'))
            deletable.append(item);
    }
    return deletable;
}

void SharedShelf::apply(const Patch &patch)
{
    if (patch.isEmpty())
        return;
    // Locating works on an earlier look at the shelf. Comparing bookmarks leaves alone an item
    // that was given a new bookmark under the same id since then.
    items.removeIf([&patch](const Item &item) {
        const auto gone = patch.gone.constFind(item.id);
        return gone != patch.gone.cend() && *gone == item.bookmark;
    });
    for (Item &item : items) {
        const auto found = patch.found.constFind(item.id);
        if (found == patch.found.cend() || found->lookedAt != item.bookmark)
            continue;
        // Without a new bookmark the old one stays, while name and path are taken from the patch
        // either way.
        if (found->bookmark)
            item.bookmark = *found->bookmark;
        item.name = found->name;
        item.path = found->path;
    }
}

bool SharedShelf::noteBoot(const Boot &boot, double tolerance)
{
    // Two session ids settle the question by themselves, even if the times are close. Times decide
    // just when either id is missing: with a tolerance of 60, boots noted 45 seconds apart are the
    // same and 61 apart are a restart.
    bool same = false;
    if (boot.session && bootSession)
        same = *boot.session == *bootSession;
    else if (bootTime)
        same = std::abs(bootTime->secondsSince(boot.time)) <= tolerance;
    // The same boot changes nothing, so later times are measured against the one first noted and
    // small shifts do not move it along.
    if (same)
        return false;
    // A shelf that has no boot noted yet cannot tell that a restart happened, so its items stay
    // and the boot is merely recorded.
    const bool noted = bootTime || bootSession;
    const bool cleared = noted && !keepsAfterRestart && !items.isEmpty();
    if (cleared)
        items.clear();
    bootTime = boot.time;
    bootSession = boot.session;
    return cleared;
}

QList<ShelfItem> SharedShelf::earlierItems(const QByteArray &data, Date now)
{
    const QList<EarlierEntry> entries = earlierEntries(data);
    QList<Item> made;
    made.reserve(entries.size());
    // Undated entries get falling dates that keep their order: the entry at index 0 is dated
    // `now`, the one at index 2 two seconds earlier. The recorded path's last component wins over
    // the stored name, which serves when the bookmark gives no path.
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const EarlierEntry &entry = entries[i];
        const std::optional<QString> path = pathFromBookmark(entry.bookmark);
        made.append(Item{
            .id = entry.identity(),
            .bookmark = entry.bookmark,
            .name = path ? path->section(u'/', -1, -1, QString::SectionSkipEmpty) : entry.name.value_or(QString()),
            .added = entry.added.value_or(now.adding(-static_cast<double>(i))),
            .made = entry.made,
            .path = path,
        });
    }
    return made;
}

QHash<QUuid, QByteArray> SharedShelf::earlierScopedBookmarks(const QByteArray &data)
{
    QHash<QUuid, QByteArray> scoped;
    for (const EarlierEntry &entry : earlierEntries(data)) {
        // An unscoped entry does not take the id's place, so a scoped one after it with the same
        // id is still kept.
        if (entry.scoped && !scoped.contains(entry.identity()))
            scoped.insert(entry.identity(), entry.bookmark);
    }
    return scoped;
}

QList<ShelfItem> SharedShelf::merge(const QList<Item> &earlier, std::optional<bool> keeps, const QString &source)
{
    if (merged.contains(source))
        return {};
    // The source is recorded even when none of its items are new; that is what makes a second call
    // return at once. An absent `keeps` leaves the present setting alone.
    merged.append(source);
    if (keeps)
        keepsAfterRestart = *keeps;
    QSet<QString> keys = keysOf(items);
    const QList<Item> kept = newByKey(earlier, keys);
    items += kept;
    return kept;
}

json::Result<SharedShelf> SharedShelf::fromJson(const QJsonObject &object)
{
    const json::Result<Date> boot = json::Codec<Date>::read(object.value("bootTime"_L1));
    const QJsonValue session = object.value("bootSession"_L1);
    const QJsonValue keeps = object.value("keepsAfterRestart"_L1);
    // A missing or mistyped `keepsAfterRestart` reads as true, so damaged data does not lead to a
    // cleared shelf. Elements that fail as items are dropped, and an unreadable boot counts as
    // none noted.
    return SharedShelf{
        .version = json::Codec<qint64>::read(object.value("version"_L1)).value_or(currentVersion),
        .items = LenientList::read(object.value("items"_L1),
                                   [](const QJsonValue &element) {
                                       json::Result<Item> item = Item::fromJson(element);
                                       return item ? std::optional<Item>(std::move(*item)) : std::nullopt;
                                   }),
        .keepsAfterRestart = keeps.isBool() ? keeps.toBool() : true,
        .bootTime = boot ? std::optional<Date>(*boot) : std::nullopt,
        .bootSession = session.isString() ? std::optional<QString>(session.toString()) : std::nullopt,
        .merged = LenientList::texts(object.value("merged"_L1)),
    };
}

QJsonObject SharedShelf::toJson() const
{
    QJsonArray array;
    for (const Item &item : items)
        array.append(item.toJson());
    QJsonObject object{
        {"version"_L1, version},
        {"items"_L1, array},
        {"keepsAfterRestart"_L1, keepsAfterRestart},
        {"merged"_L1, QJsonArray::fromStringList(merged)},
    };
    // An unknown boot time or session is left out rather than written as null, and reads back as
    // nothing.
    if (bootTime)
        object.insert("bootTime"_L1, bootTime->toJson());
    if (bootSession)
        object.insert("bootSession"_L1, *bootSession);
    return object;
}

} // namespace kit
