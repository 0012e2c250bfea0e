#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/sky/birthdays/BirthdayContact.h"

#include <QString>

#include <optional>

namespace kit {

// One row of the upcoming-birthdays list: the next day the birthday falls on (today
// included), how many days away it is and the age the person turns then.
struct UpcomingBirthday {
    BirthdayContact contact;
    Date date;                    // the start of the birthday's day
    qint64 days = 0;              // 0 when it is today
    std::optional<qint64> turning; // absent without a year of birth, or below 1

    // "Today", "Tomorrow", "In 12 days".
    QString whenText() const;
    // "Turns 40", or nothing.
    std::optional<QString> turningText() const;

    friend bool operator==(const UpcomingBirthday &, const UpcomingBirthday &) = default;
};

} // namespace kit
