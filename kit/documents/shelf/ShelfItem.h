#pragma once

#include "kit/foundation/Clock.h"
#include "kit/foundation/Date.h"
#include "kit/json/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>
#include <QUuid>

#include <optional>

namespace kit {

// One file on the shared shelf, known twice: by its bookmark and by its display path.
struct ShelfItem {
    QUuid id;
    QByteArray bookmark;
    QString name;
    Date added = distantPast;
    // The file was made for the shelf and may be deleted once no item refers to it.
    bool made = false;
    std::optional<QString> path;

    // What two items are the same file by: the path, else the id's text.
    QString key() const;
    // A stable id for an item stored without one: the first 16 bytes of the SHA-256 of the
    // bookmark (or of the path's UTF-8), marked as a version 5 UUID of the RFC variant.
    static QUuid derivedID(QByteArrayView bytes);
    // An item for the file at the absolute `path`, with a fresh bookmark and a new id;
    // nothing when no bookmark can be made.
    static std::optional<ShelfItem> make(const QString &path, bool made, Date added, Clock &clock);

    // Fails when the value is no object or holds neither a bookmark nor a path.
    static json::Result<ShelfItem> fromJson(const QJsonValue &value);
    QJsonObject toJson() const;

    friend bool operator==(const ShelfItem &, const ShelfItem &) = default;
};

} // namespace kit
