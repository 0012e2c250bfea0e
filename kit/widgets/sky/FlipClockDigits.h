#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>
#include <string_view>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
class Locale;
U_NAMESPACE_END

namespace kit {

// The texts of a flip clock's hour and minute cards, and on a 12-hour clock the AM or PM
// symbol, for one moment in the caller's calendar.
struct FlipClockDigits {
    QString hours;                 // "09" on a 24-hour clock, "9" on a 12-hour one
    QString minutes;               // always two digits
    std::optional<QString> period; // the calendar's AM or PM symbol on a 12-hour clock

    enum class Card { hours, minutes };
    enum class Cycle { twelveHour, twentyFourHour };

    // The locale's own clock: 24-hour when its default hour cycle is 0–23 or 1–24.
    static bool uses24HourClock(const icu::Locale &locale);
    static Cycle cycle(const icu::Locale &locale);

    // The digits at the moment in the calendar's zone, on the locale's clock or the given one.
    // A moment that is not finite reads as midnight.
    static FlipClockDigits at(Date moment, const icu::Calendar &calendar, const icu::Locale &locale);
    static FlipClockDigits at(Date moment, const icu::Calendar &calendar, Cycle cycle);

    // The cards that differ from `other`, hours before minutes. A change of period turns the
    // hour card too.
    QList<Card> changedCards(const FlipClockDigits &other) const;
    // The next `count` minute boundaries after the moment (at least one), in order.
    static QList<Date> minuteStarts(Date after, int count, const icu::Calendar &calendar);

    friend bool operator==(const FlipClockDigits &, const FlipClockDigits &) = default;
};

template <>
struct EnumNames<FlipClockDigits::Card> {
    static constexpr std::array<std::string_view, 2> names{"hours", "minutes"};
};

} // namespace kit
