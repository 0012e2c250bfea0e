/*
 * Words a row's day count and age in fixed English; any count but 0 and 1 takes the plural, so 2
 * gives "In 2 days".
 */
#include "kit/widgets/sky/birthdays/UpcomingBirthday.h"

namespace kit {

QString UpcomingBirthday::whenText() const
{
    if (days == 0)
        return QStringLiteral("Today");
    if (days == 1)
        return QStringLiteral("Tomorrow");
    return u"In " + QString::number(days) + u" days";
}

std::optional<QString> UpcomingBirthday::turningText() const
{
    if (!turning)
        return std::nullopt;
    return u"Turns " + QString::number(*turning);
}

} // namespace kit
