#pragma once

#include "kit/foundation/Date.h"

#include <QLocale>
#include <QString>
#include <QStringView>
#include <QTimeZone>

namespace vavi {

// A date written through a date-format skeleton (for example "jm" for the hour with the
// locale's day-period marker and the minute, "E" for the abbreviated weekday, "dMMM" for the
// day and the abbreviated month), in the field order and with the separators the locale uses
// for that skeleton. Empty for a date that is not a finite number.
QString dateSkeletonText(kit::Date date, QStringView skeleton, const QLocale &locale, const QTimeZone &timeZone);

} // namespace vavi
