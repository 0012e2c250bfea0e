#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

namespace kit {

// What a user can do to a container. The case name is also the verb given to the engine's tool.
enum class EngineContainerAction { start, stop, restart };

template <>
struct EnumNames<EngineContainerAction> {
    static constexpr std::array<std::string_view, 3> names{"start", "stop", "restart"};
    static constexpr std::array<std::string_view, 3> titles{"Start", "Stop", "Restart"};
};

// The symbol a view draws for the action.
QString engineContainerActionSymbol(EngineContainerAction action);
// "Starting…", "Stopping…", "Restarting…".
QString engineContainerActionProgress(EngineContainerAction action);

} // namespace kit
