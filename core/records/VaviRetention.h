#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace vavi {

// How long an unprotected entry stays in the history. The unlimited case keeps its stored name
// "forever"; the enumerator is named otherwise because Qt defines `forever` as a macro.
enum class VaviRetention { day, week, month, threeMonths, year, unlimited };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviRetention> {
    static constexpr std::array<std::string_view, 6> names{"day", "week", "month", "threeMonths", "year", "forever"};
    static constexpr std::array<std::string_view, 6> titles{"1 day", "1 week", "1 month", "3 months", "1 year", "Forever"};
};

namespace vavi {

// The interval in seconds; nothing for `unlimited`. A month is 31 days and a year 366, so a
// copy is never pruned earlier than the name promises.
std::optional<double> seconds(VaviRetention retention);

} // namespace vavi
