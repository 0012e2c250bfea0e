#pragma once

#include "core/analysis/search/Calendar.h"
#include "kit/foundation/Date.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QTimeZone>

// The pinned clock, zone and locales of the display-text tests.
namespace texttest {

inline const QTimeZone london{"Europe/London"};
inline const vavi::Calendar calendar{.timeZone = london, .firstDayOfWeek = Qt::Monday};
inline const QLocale us{QLocale::English, QLocale::UnitedStates};
inline const QLocale gb{QLocale::English, QLocale::UnitedKingdom};

// A wall-clock time in London.
inline kit::Date at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return kit::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute, second), london));
}

// Wednesday 15 March 2023, 14:00 GMT.
inline const kit::Date now = at(2023, 3, 15, 14, 0);

// ICU writes a narrow no-break space between the time and the day period in US English.
inline constexpr char16_t nnbsp = u'\u202F';

// A US English time such as 9:41 AM, as ICU writes it.
inline QString usTime(const char *clock, const char *period)
{
    return QString::fromLatin1(clock) + nnbsp + QString::fromLatin1(period);
}

} // namespace texttest
