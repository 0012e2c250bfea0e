#pragma once

#include "kit/foundation/Date.h"

#include <optional>

namespace kit {

// The state of Claude's status-line bridge, through which Claude hands over its limits.
struct AIUsageStatusLineState {
    // Claude's settings name the bridge script as their status-line command.
    bool connected = false;
    // Only while connected: the script is not an executable file where it belongs.
    bool scriptMissing = false;
    // When the status line last ran.
    std::optional<Date> seen;

    bool isReady() const { return connected && !scriptMissing; }

    friend bool operator==(const AIUsageStatusLineState &, const AIUsageStatusLineState &) = default;
};

} // namespace kit
