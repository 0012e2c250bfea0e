#pragma once

#include "kit/widgets/system/TopAppsSort.h"
#include "kit/widgets/system/TopAppsUsage.h"

#include <QList>
#include <QLocale>

namespace kit {

// The order and bars of the top-applications list.
namespace TopAppsRanking {

// The first `limit` usages (none for a limit of 0 or less) by the chosen measure, larger first;
// ties go to the other measure, then to the names in the locale's file-manager order.
QList<TopAppsUsage> top(QList<TopAppsUsage> usages, TopAppsSort by, int limit, const QLocale &locale = QLocale());
// Each value's bar length, 0 to 1, against the largest value or `floor` when that is larger.
QList<double> fractions(const QList<double> &values, double floor);

} // namespace TopAppsRanking

} // namespace kit
