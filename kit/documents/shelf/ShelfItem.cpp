/*
 * Creates shelf items from files and converts them to and from JSON. A new item gets its id from
 * the clock, while one read without a valid id gets it from its own content, so repeated reads
 * agree. Reading insists on a bookmark or a path and fills in whatever else is missing.
 */
#include "kit/documents/shelf/ShelfItem.h"

#include "kit/documents/shelf/SharedShelf.h"
#include "kit/documents/shelf/ShelfBookmark.h"
#include "kit/foundation/UuidText.h"

#include <QCryptographicHash>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace kit {

QString ShelfItem::key() const
{
    // Two items with the same path are duplicates whatever their ids; without a path, just the id
    // can tell them apart.
    return path ? *path : uuidText(id);
}

QUuid ShelfItem::derivedID(QByteArrayView bytes)
{
    QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).first(16);
    // These bytes carry the UUID's version and variant, so their upper bits are fixed to version 5
    // and the RFC 4122 variant: 0xAB becomes 0x5B at index 6, and 0xFF becomes 0xBF at index 8.
    digest[6] = static_cast<char>((static_cast<quint8>(digest[6]) & 0x0F) | 0x50);
    digest[8] = static_cast<char>((static_cast<quint8>(digest[8]) & 0x3F) | 0x80);
    return QUuid::fromRfc4122(digest);
}

std::optional<ShelfItem> ShelfItem::make(const QString &path, bool made, Date added, Clock &clock)
{
    // The bookmark follows the file a link points at, as the path shown does.
    const QString target = QFileInfo(path).canonicalFilePath();
    std::optional<QByteArray> bookmark = ShelfBookmark::make(target.isEmpty() ? path : target);
    if (!bookmark)
        return std::nullopt;
    // The name comes from the path as given, so a link keeps its own name although bookmark and
    // path follow its target.
    return ShelfItem{.id = clock.newID(),
                     .bookmark = std::move(*bookmark),
                     .name = QFileInfo(path).fileName(),
                     .added = added,
                     .made = made,
                     .path = SharedShelf::pathOf(path)};
}

json::Result<ShelfItem> ShelfItem::fromJson(const QJsonValue &value)
{
    if (!value.isObject())
        return std::unexpected(json::wrongType("an object"));
    const QJsonObject object = value.toObject();
    ShelfItem item;
    // An unreadable bookmark counts as empty, which is acceptable as long as the item has a path.
    item.bookmark = json::Codec<QByteArray>::read(object.value("bookmark"_L1)).value_or(QByteArray());
    if (const QJsonValue path = object.value("path"_L1); path.isString() && !path.toString().isEmpty())
        item.path = path.toString();
    if (item.bookmark.isEmpty() && !item.path)
        return std::unexpected(json::badValue(u"An item needs a bookmark or a path"_s).within(u"bookmark"_s));
    const json::Result<QUuid> id = json::Codec<QUuid>::read(object.value("id"_L1));
    // The bookmark is preferred as the source of the id, which matches the id that older shelf
    // data derives from the same bytes.
    item.id = id ? *id : derivedID(item.bookmark.isEmpty() ? QByteArrayView(item.path->toUtf8()) : QByteArrayView(item.bookmark));
    if (const QJsonValue name = object.value("name"_L1); name.isString())
        item.name = name.toString();
    else if (item.path)
        item.name = item.path->section(u'/', -1, -1, QString::SectionSkipEmpty);
    item.added = json::Codec<Date>::read(object.value("added"_L1)).value_or(distantPast);
    item.made = object.value("made"_L1).toBool(false);
    return item;
}

QJsonObject ShelfItem::toJson() const
{
    QJsonObject object{
        {"id"_L1, uuidText(id)},
        {"bookmark"_L1, QString::fromLatin1(bookmark.toBase64())},
        {"name"_L1, name},
        {"added"_L1, added.toJson()},
        {"made"_L1, made},
    };
    if (path)
        object.insert("path"_L1, *path);
    return object;
}

} // namespace kit
