#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace vavi {

// How long an unprotected entry stays in the history.
enum class VaviRetention { day, week, month, threeMonths, year, forever };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviRetention> {
    static constexpr std::array<std::string_view, 6> names{"day", "week", "month", "threeMonths", "year", "forever"};
};

namespace vavi {

QString title(VaviRetention retention);

// The interval in seconds; nothing for `forever`. A month is 31 days and a year 366, so a
// copy is never pruned earlier than the name promises.
std::optional<double> seconds(VaviRetention retention);

} // namespace vavi
