#pragma once

#include <QString>

#include <optional>

namespace kit {

// What the backup tool says of the backup under way.
struct TimeMachineStatus {
    bool running = false;
    // The tool's name of the step it is at ("Copying").
    std::optional<QString> phase;
    // The share done, 0 to 1.
    std::optional<double> progress;
    std::optional<qint64> bytesCopied;
    std::optional<qint64> bytesTotal;
    // Seconds left, above zero.
    std::optional<double> timeRemaining;
    std::optional<QString> destinationID;

    friend bool operator==(const TimeMachineStatus &, const TimeMachineStatus &) = default;
};

} // namespace kit
