#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

namespace kit {

// The texts of the AI usage widget. The words are fixed English; the numbers, times, weekdays
// and dates inside them are written in the locale and zone of the calendar passed in.
namespace AIUsageWords {

inline constexpr QStringView percentSign = u"%";
// A token count's suffix, and the mark by which a row's value is known to be one.
inline constexpr QStringView tokensSuffix = u" tokens";
// The value of a row without a figure: an en dash.
inline constexpr QStringView noFigure = u"\u2013";
inline constexpr QStringView nowWord = u"Now";
inline constexpr QStringView noResetTime = u"No reset time given";
inline constexpr QStringView startsOverNow = u"Starts over now";
inline constexpr QStringView resets = u"Resets";
inline constexpr QStringView resetsAbout = u"Resets about";
inline constexpr QStringView inSeparator = u" \u00B7 in ";
inline constexpr QStringView fiveHours = u"5 hours";
inline constexpr QStringView thisSession = u"This session";
inline constexpr QStringView thisWeek = u"This week";
inline constexpr QStringView limits = u"Limits";
inline constexpr QStringView notStarted = u"Not started";
inline constexpr QStringView startsWithNextMessage = u"Starts with your next message";
inline constexpr QStringView since = u"Since ";
// Said of the counted span; the computer rather than another platform's name for it.
inline constexpr QStringView onThisComputer = u" \u00B7 on this computer";
inline constexpr QStringView countingSessions = u"Counting its sessions\u2026";
inline constexpr QStringView startedOverSinceItSaid = u"Started over since it last said";
inline constexpr QStringView nothingUsedYet = u"Nothing used yet";
inline constexpr QStringView noFiguresYet = u"No figures yet";
inline constexpr QStringView askingCodex = u"Asking Codex\u2026";
inline constexpr QStringView codexLimitsNextTurn = u"Its limits come with its next turn";

// The percentage rounded half away from zero, in plain digits, with "%": 42.5 gives "43%".
// A percentage that is not a finite number has no figure: "–".
QString percent(double value);
// "45 min", "2 hr 5 min", "3 hr"; no time, a negative one or not a number is "0 min".
QString duration(double seconds);
// The count in the locale's compact short form, 1 to 3 significant digits: "1.23K".
QString compactCount(qint64 count, const LocalCalendar &calendar = LocalCalendar::current());
// "Starts over now", "Resets 3:45 PM · in 2 hr 5 min", "Resets Mon 3:45 PM", "Resets Mar 5".
QString resetCaption(std::optional<Date> reset, Date now, bool approximate,
                     const LocalCalendar &calendar = LocalCalendar::current());
// The short form: "–", "Now", "3:45 PM", "Mon", "Mar 5".
QString resetTime(std::optional<Date> reset, Date now, const LocalCalendar &calendar = LocalCalendar::current());
// "Now", "12 min ago", "3 hr ago", "As of Mar 5".
QString freshness(Date asOf, Date now, const LocalCalendar &calendar = LocalCalendar::current());

// The date pieces the rows use.
QString shortTime(Date date, const LocalCalendar &calendar = LocalCalendar::current());
QString wideWeekday(Date date, const LocalCalendar &calendar = LocalCalendar::current());

} // namespace AIUsageWords

} // namespace kit
