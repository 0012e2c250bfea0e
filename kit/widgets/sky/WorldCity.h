#pragma once

#include "kit/json/Json.h"

#include <QJsonObject>
#include <QString>
#include <QTimeZone>

namespace kit {

// One city of the world-clock table: its display name (precomposed, possibly with diacritics
// and the typographic apostrophe), its country, its coordinates in degrees (north and east
// positive) and its IANA zone. A client remembers a chosen city by its id.
struct WorldCity {
    QString name;
    QString country;
    double latitude = 0;
    double longitude = 0;
    QString zone;

    // "name, country": the key of the city index and what a client stores.
    QString id() const;
    // The zone named by `zone`, or the system's zone when this system knows no such zone.
    QTimeZone timeZone() const;
    // South of the equator; the equator itself counts as northern.
    bool isSouthern() const { return latitude < 0; }

    // All five keys are required, the texts as strings and the coordinates as numbers.
    static json::Result<WorldCity> fromJson(const QJsonObject &object);
    // The five keys in field order.
    QJsonObject toJson() const;

    friend bool operator==(const WorldCity &, const WorldCity &) = default;
};

// All five fields in field order, so that cities equal by value hash alike (0 and -0 too).
size_t qHash(const WorldCity &city, size_t seed = 0) noexcept;

} // namespace kit
