#pragma once

#include "kit/documents/shelf/ShelfBoot.h"
#include "kit/documents/shelf/ShelfItem.h"
#include "kit/documents/shelf/ShelfPatch.h"
#include "kit/json/Json.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace kit {

// The value of the shared document "shelf": files the maker's programs keep at hand, front
// first, with the boot they last noted and the older shelves already merged. Operations
// change the value only; they reach the file when run inside SharedDocument::update.
struct SharedShelf {
    using Item = ShelfItem;
    using Boot = ShelfBoot;
    using Patch = ShelfPatch;

    // Older shelf data handed to `merge`: its items, and its setting or none to keep ours.
    struct Earlier {
        QList<Item> items;
        std::optional<bool> keepsAfterRestart;
        friend bool operator==(const Earlier &, const Earlier &) = default;
    };

    static constexpr QLatin1StringView name{"shelf"};
    static constexpr qint64 currentVersion = 1;
    static constexpr double bootTolerance = 60;
    static constexpr QLatin1StringView ostrelSource{"ostrel"};
    static constexpr QLatin1StringView corvelSource{"corvel"};

    qint64 version = currentVersion;
    QList<Item> items;
    bool keepsAfterRestart = true;
    std::optional<Date> bootTime;
    std::optional<QString> bootSession;
    QStringList merged;

    // "/private/var/…", "/private/tmp/…" and "/private/etc/…" without "/private".
    static QString displayPath(const QString &path);
    // The path with links resolved and "." and ".." taken out, in display form.
    static QString pathOf(const QString &path);
    // The path a bookmark recorded, cleaned but not resolved; nothing for an empty or foreign one.
    static std::optional<QString> pathFromBookmark(const QByteArray &bookmark);

    // Puts the items whose key is new in front, in their order; gives those it put.
    QList<Item> add(const QList<Item> &added);
    void remove(const QSet<QUuid> &ids);
    void clear() { items.clear(); }
    // Every path an item refers to, by its path or its bookmark.
    QSet<QString> knownPaths() const;
    // The made items of `before` that no item of `after` refers to any more. Only a report:
    // the document is writable by any program of the user.
    static QList<Item> orphans(const SharedShelf &before, const SharedShelf &after);
    // The orphans whose file really lies inside `madeFolder`, the only ones safe to delete.
    static QList<Item> deletableOrphans(const SharedShelf &before, const SharedShelf &after, const QString &madeFolder);

    // Takes what locating found; an entry whose bookmark differs from the item's now is skipped.
    void apply(const Patch &patch);

    // Notes the running boot; after a restart the items go unless kept. True when they went.
    bool noteBoot(const Boot &boot, double tolerance);
    // The items of older shelf data (a JSON array of entries with a Base64 "bookmark"); the
    // n-th without a date is dated `now` less n seconds.
    static QList<Item> earlierItems(const QByteArray &data, Date now);
    // The bookmarks of the entries marked "scoped", by id; the first of an id wins.
    static QHash<QUuid, QByteArray> earlierScopedBookmarks(const QByteArray &data);
    // Merges one source's older items once, behind ours; gives those it appended.
    QList<Item> merge(const QList<Item> &earlier, std::optional<bool> keeps, const QString &source);

    // Fails only when the value is not an object; every field reads on its own.
    static json::Result<SharedShelf> fromJson(const QJsonObject &object);
    QJsonObject toJson() const;

    friend bool operator==(const SharedShelf &, const SharedShelf &) = default;
};

} // namespace kit
