/*
 * Orders usages for display and turns values into bar lengths, with no state kept between calls.
 */
#include "kit/widgets/system/TopAppsRanking.h"

#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"

#include <algorithm>
#include <limits>

namespace kit {

QList<TopAppsUsage> TopAppsRanking::top(QList<TopAppsUsage> usages, TopAppsSort by, int limit, const QLocale &locale)
{
    if (limit <= 0)
        return {};
    const StandardOrder names(icuLocale(locale));
    // With CPU chosen, shares of 0.2 and 0.2 fall through to memory, and equal memory falls
    // through to the names.
    const auto before = [&](const TopAppsUsage &a, const TopAppsUsage &b) {
        const bool byCPU = by == TopAppsSort::cpu;
        if (byCPU && a.cpu != b.cpu)
            return a.cpu > b.cpu;
        if (a.memory != b.memory)
            return a.memory > b.memory;
        if (!byCPU && a.cpu != b.cpu)
            return a.cpu > b.cpu;
        return names.compare(a.name, b.name) < 0;
    };
    std::ranges::sort(usages, before);
    if (usages.size() > limit)
        usages.resize(limit);
    return usages;
}

QList<double> TopAppsRanking::fractions(const QList<double> &values, double floor)
{
    // The smallest positive double keeps the divisor above zero, so a floor of 0 with all values 0
    // gives 0, not NaN.
    double scale = std::max(floor, std::numeric_limits<double>::denorm_min());
    for (const double value : values)
        scale = std::max(scale, value);
    QList<double> result;
    result.reserve(values.size());
    for (const double value : values) {
        const double fraction = value / scale;
        // A negative or NaN quotient fails the comparison and becomes 0.
        result.append(fraction > 0 ? std::min(fraction, 1.0) : 0.0);
    }
    return result;
}

} // namespace kit
