/*
 * Builds a contact so that later age arithmetic meets either a year from 1800 on or none.
 */
#include "kit/widgets/sky/birthdays/BirthdayContact.h"

#include <utility>

namespace kit {

BirthdayContact BirthdayContact::make(QString id, QString name, qint64 month, qint64 day, std::optional<qint64> year)
{
    if (year && *year < 1800)
        year.reset();
    return BirthdayContact{std::move(id), std::move(name), month, day, year};
}

} // namespace kit
