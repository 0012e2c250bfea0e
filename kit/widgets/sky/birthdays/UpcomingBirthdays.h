#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/sky/birthdays/BirthdayContact.h"
#include "kit/widgets/sky/birthdays/UpcomingBirthday.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace kit {

// The list an upcoming-birthdays widget shows, from contacts the caller gathered.
namespace UpcomingBirthdays {

// Each contact's next birthday from the day holding `from` in the calendar's zone, soonest
// first, then by name as a file manager orders names in the calendar's locale, then by id;
// at most `limit` rows. 29 February falls on 28 February in common years. Contacts whose
// month and day name no real day are left out.
QList<UpcomingBirthday> upcoming(const QList<BirthdayContact> &contacts, Date from, const icu::Calendar &calendar,
                                 qsizetype limit);

// The first letter of the first and of the last word that begin with a letter, upper-cased
// ("Red Oak Tree" → "RT"); one letter for one such word; empty for none.
QString initials(QStringView name);

} // namespace UpcomingBirthdays

} // namespace kit
