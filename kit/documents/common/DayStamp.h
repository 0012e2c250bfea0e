#pragma once

#include "kit/foundation/Date.h"

#include <QDate>
#include <QString>
#include <QStringView>
#include <QTimeZone>

#include <optional>

namespace kit {

// Day keys: the text "%04d-%02d-%02d" by which the widget documents and the kit's calendar
// components name a calendar day of the Gregorian calendar in a time zone. The zone defaults
// to the system's, read again at every call so a change of zone shows at once.
struct DayStamp {
    static QTimeZone systemZone();

    // The key of the day that holds `date` in `zone`. A date no calendar can place (not a
    // finite number, or beyond any calendar) gives "0000-00-00".
    static QString string(Date date, const QTimeZone &zone = systemZone());

    // The start of the day a key names, in `zone`; nothing when the text is no day key. Read
    // leniently, as the other programs that write these keys read them: pieces between
    // hyphens that are no whole decimal number are passed over, empty ones too, and a day
    // past its month's end carries into the next month (2023-02-29 is 1 March 2023).
    static std::optional<Date> date(QStringView text, const QTimeZone &zone = systemZone());

    // The calendar day that holds `date` in `zone`, and back to its first instant; nothing
    // when the calendar cannot place it. The day arithmetic of the countdowns counts these.
    static std::optional<QDate> day(Date date, const QTimeZone &zone);
    static std::optional<Date> startOfDay(QDate day, const QTimeZone &zone);
    // A Gregorian day from a key's numbers: year 0 is the year before year 1, and a day past
    // the month's end carries over. Nothing beyond what the calendar holds.
    static std::optional<QDate> compose(qint64 year, int month, int day);
};

} // namespace kit
