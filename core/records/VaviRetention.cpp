#include "core/records/VaviRetention.h"

namespace vavi {

QString title(VaviRetention retention)
{
    switch (retention) {
    case VaviRetention::day: return QStringLiteral("1 day");
    case VaviRetention::week: return QStringLiteral("1 week");
    case VaviRetention::month: return QStringLiteral("1 month");
    case VaviRetention::threeMonths: return QStringLiteral("3 months");
    case VaviRetention::year: return QStringLiteral("1 year");
    case VaviRetention::forever: return QStringLiteral("Forever");
    }
    return {};
}

std::optional<double> seconds(VaviRetention retention)
{
    constexpr double day = 86400;
    switch (retention) {
    case VaviRetention::day: return day;
    case VaviRetention::week: return 7 * day;
    case VaviRetention::month: return 31 * day;
    case VaviRetention::threeMonths: return 92 * day;
    case VaviRetention::year: return 366 * day;
    case VaviRetention::forever: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vavi
