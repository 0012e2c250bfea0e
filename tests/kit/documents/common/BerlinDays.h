#pragma once

#include "kit/foundation/Date.h"

#include <QDateTime>
#include <QTimeZone>

// The countdown tests count days in Berlin, whose summer time gives days of 23 and 25 hours.
inline const QTimeZone &berlinZone()
{
    static const QTimeZone zone("Europe/Berlin");
    return zone;
}

inline kit::Date berlinTime(QDate day, QTime time = QTime(12, 0))
{
    return kit::Date::fromDateTime(QDateTime(day, time, berlinZone()));
}
