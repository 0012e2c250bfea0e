#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/EnumNames.h"
#include "kit/widgets/system/TimeMachineDestination.h"
#include "kit/widgets/system/TimeMachineStatus.h"

#include <QList>

#include <optional>

namespace kit {

// One complete reading of the backups: what the tool says is under way, the destinations it
// lists and the newest backup the preferences record.
struct TimeMachineReading {
    // What the widget shows.
    enum class Situation { running, backedUp, notSetUp, noBackupsYet, needsAccess };

    // Absent when the tool gave no usable answer.
    std::optional<TimeMachineStatus> status;
    // Absent when the tool gave no usable answer; empty when it lists none.
    std::optional<QList<TimeMachineDestination>> destinations;
    std::optional<Date> lastBackup;
    bool canReadPreferences = false;

    Situation situation() const;
    // The destination to name: the one the running backup goes to, else the one used last,
    // else the first.
    std::optional<QString> destinationName() const;

    friend bool operator==(const TimeMachineReading &, const TimeMachineReading &) = default;
};

template <>
struct EnumNames<TimeMachineReading::Situation> {
    static constexpr std::array<std::string_view, 5> names{"running", "backedUp", "notSetUp", "noBackupsYet",
                                                           "needsAccess"};
};

} // namespace kit
