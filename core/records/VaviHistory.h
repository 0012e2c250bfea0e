#pragma once

#include "core/records/VaviLibrary.h"
#include "kit/foundation/EnumNames.h"

// The history the engine keeps: one library and the operations on it.
struct VaviHistory {
    // The spans of time the user can clear.
    enum class ClearRange { lastHour, today, everything };

    VaviLibrary library;

    friend bool operator==(const VaviHistory &, const VaviHistory &) = default;
};

template <>
struct kit::EnumNames<VaviHistory::ClearRange> {
    static constexpr std::array<std::string_view, 3> names{"lastHour", "today", "everything"};
};

QString title(VaviHistory::ClearRange range);
