#pragma once

#include <QDate>

#include <libical/ical.h>

namespace platform {

// Where a rule may be stepped from instead of DTSTART when only starts from `earliest` on
// matter: DTSTART moved forward by a whole number of the rule's periods, INTERVAL included,
// to a day before `earliest`. What the rule takes from DTSTART (the time of day, the weekday,
// the day of the month, the month) stays as it was, and every period is the one it was, so
// from there on the rule gives the very starts it gives from DTSTART; an event begun
// centuries ago then costs no more steps than one begun last year. A rule that counts its
// repeats from DTSTART, or steps through another calendar than the Gregorian, starts at
// DTSTART, as does any rule asked for days before the Gregorian calendar's first years.
icaltimetype icsSteppingStart(const icalrecurrencetype &rule, icaltimetype first, QDate earliest);

} // namespace platform
