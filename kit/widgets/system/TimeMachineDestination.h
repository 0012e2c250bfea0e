#pragma once

#include <QString>

#include <optional>

namespace kit {

// One backup disk the backup tool knows of.
struct TimeMachineDestination {
    std::optional<QString> id;
    std::optional<QString> name;
    // The tool's kind of destination ("Local", "Network").
    std::optional<QString> kind;
    // The destination backed up to last.
    bool isLast = false;

    friend bool operator==(const TimeMachineDestination &, const TimeMachineDestination &) = default;
};

} // namespace kit
