#pragma once

#include <QDateTime>
#include <QJsonValue>
#include <QStringView>

#include <compare>
#include <optional>

namespace kit {

// An instant, as seconds since 2001-01-01 00:00:00 UTC. Stored files and shared documents
// carry dates in this form, so it stays a plain double end to end and a JSON round trip
// gives back the very same value. QDateTime appears only where a date meets the user. The
// current date comes from a Clock, never from here.
struct Date {
    double secondsSinceReference = 0;

    // Seconds between 1970-01-01 and 2001-01-01 (UTC).
    static constexpr double unixOffset = 978307200.0;

    static constexpr Date fromUnixSeconds(double seconds) { return Date{seconds - unixOffset}; }
    static Date fromDateTime(const QDateTime &dateTime);
    // Internet date-time text with its zone and no fractions, "2024-01-05T10:00:00Z" or
    // "…+02:00". A text without a zone names no instant and gives nothing, as does any other
    // form or an impossible day or time.
    static std::optional<Date> fromIso8601(QStringView text);

    constexpr double unixSeconds() const { return secondsSinceReference + unixOffset; }
    QDateTime toDateTime() const;

    constexpr Date adding(double seconds) const { return Date{secondsSinceReference + seconds}; }
    // Seconds from `earlier` to this date; negative when this date comes first.
    constexpr double secondsSince(Date earlier) const
    {
        return secondsSinceReference - earlier.secondsSinceReference;
    }

    QJsonValue toJson() const { return QJsonValue(secondsSinceReference); }

    friend constexpr bool operator==(Date, Date) = default;
    friend constexpr auto operator<=>(Date, Date) = default;
};

// 1 January of the year 1, 00:00:00 UTC: what stored records take for a date they lack.
inline constexpr Date distantPast{-63114076800.0};

} // namespace kit
