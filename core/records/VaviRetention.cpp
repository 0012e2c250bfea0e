#include "core/records/VaviRetention.h"

namespace vavi {

std::optional<double> seconds(VaviRetention retention)
{
    constexpr double day = 86400;
    switch (retention) {
    case VaviRetention::day: return day;
    case VaviRetention::week: return 7 * day;
    case VaviRetention::month: return 31 * day;
    case VaviRetention::threeMonths: return 92 * day;
    case VaviRetention::year: return 366 * day;
    case VaviRetention::unlimited: return std::nullopt;
    }
    return std::nullopt;
}

} // namespace vavi
