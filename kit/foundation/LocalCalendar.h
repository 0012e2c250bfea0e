#pragma once

#include "kit/foundation/Date.h"

#include <QLocale>
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace kit {

// The user's calendar: the Gregorian calendar with the week rules of a locale, in a time zone,
// through ICU. Days are calendar days, so a day of 23 or 25 hours at a change of summer time
// stays one day. The widgets read the user's calendar anew at each call (`current()`), so a
// change of zone or first weekday shows at the next one; tests pass the one they pin.
struct LocalCalendar {
    // The periods of the calendar and the fields of a date in it.
    enum class Unit { year, month, week, day };
    enum class Field { year, month, dayOfMonth, dayOfYear, weekOfYear, weekday };

    QLocale locale;
    QTimeZone zone;
    // ICU's name of the calendar system; the day arithmetic of the other calendar systems
    // (month grids in "hebrew", "islamic" …) follows it, while day keys stay Gregorian.
    QByteArray system = QByteArrayLiteral("gregorian");

    // The process's default locale and the system's zone, read now.
    static LocalCalendar current();

    // The first instant of the day that holds `date`; nothing for a date the calendar cannot
    // place (not a finite number, or beyond its range).
    std::optional<Date> startOfDay(Date date) const;
    // `date` moved by whole calendar days, keeping its clock time where the day has it.
    std::optional<Date> addingDays(Date date, qint64 days) const;
    // The first instant of the week that holds `date`, the week beginning on the locale's
    // first weekday.
    std::optional<Date> startOfWeek(Date date) const;
    // Whole calendar days from the day of `from` to the day of `to`; negative when `to` is
    // on an earlier day.
    std::optional<qint64> daysBetween(Date from, Date to) const;

    // The first instant of the year, month, week or day holding `date`.
    std::optional<Date> startOf(Unit unit, Date date) const;
    // `date` moved by whole years, months, weeks or days, without wrapping.
    std::optional<Date> adding(Unit unit, qint64 amount, Date date) const;
    // A field of `date`: months count from 1, weekdays 1 for Sunday to 7 for Saturday.
    std::optional<int> field(Field field, Date date) const;
    // How many days the year or month holding `date` has.
    std::optional<int> daysIn(Unit unit, Date date) const;
    // Whether the locale counts the day of `date` as a weekend day.
    bool isWeekend(Date date) const;
    // The very short standalone weekday names, from Sunday ("S", "M", … in English).
    QStringList veryShortWeekdaySymbols() const;

    // The locale's first weekday, 1 for Sunday to 7 for Saturday.
    int firstWeekday() const;
    // The weekday of `date`, 1 for Sunday to 7 for Saturday; nothing when it cannot be placed.
    std::optional<int> weekday(Date date) const;

    // `date` written through a date-format skeleton ("jm" for the hour and minute with the
    // locale's day period, "EEE" for the abbreviated weekday, "MMMd" for the day and the
    // abbreviated month), in the field order and with the separators the locale uses for it.
    // Empty for a date that is not a finite number.
    QString format(Date date, QStringView skeleton) const;
};

} // namespace kit
