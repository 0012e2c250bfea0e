#pragma once

#include "kit/foundation/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

// A named, coloured board listing entry ids in the user's order. Ids may name entries that
// are gone; readers skip those.
struct Pinboard {
    QUuid id;
    QString name;
    QString color;
    QString symbol;
    QList<QUuid> itemIDs;

    friend bool operator==(const Pinboard &, const Pinboard &) = default;

    // Puts the id at `position` (clamped to the list), or at the end without one. An id already
    // on the board moves there, so the board lists each id at most once afterwards.
    void insert(const QUuid &itemID, std::optional<qsizetype> position = std::nullopt);

    QJsonObject toJson() const;
    static kit::json::Result<Pinboard> fromJson(const QJsonObject &object);
};
