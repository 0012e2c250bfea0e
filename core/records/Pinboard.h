#pragma once

#include "kit/foundation/Json.h"

#include <QList>
#include <QString>
#include <QUuid>

// A named, coloured board listing entry ids in the user's order. Ids may name entries that
// are gone; readers skip those.
struct Pinboard {
    QUuid id;
    QString name;
    QString color;
    QString symbol;
    QList<QUuid> itemIDs;

    friend bool operator==(const Pinboard &, const Pinboard &) = default;

    QJsonObject toJson() const;
    static kit::json::Result<Pinboard> fromJson(const QJsonObject &object);
};
