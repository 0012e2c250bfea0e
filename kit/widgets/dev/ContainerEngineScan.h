#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/widgets/dev/EngineContainer.h"

#include <QList>
#include <QString>

namespace kit {

// Which product provides the container engine.
enum class ContainerEngineKind { dockerDesktop, orbStack, other };

template <>
struct EnumNames<ContainerEngineKind> {
    static constexpr std::array<std::string_view, 3> names{"dockerDesktop", "orbStack", "other"};
};

// The outcome of one look at the engine through its command-line tool.
struct ContainerEngineScan {
    enum class Outcome {
        stopped,      // the tool exists, but the engine is not running or did not list
        running,      // the engine listed `containers`, in listing order
        notInstalled, // no tool was found
        noAnswer,     // the tool did not answer within its time limit
    };

    Outcome outcome = Outcome::notInstalled;
    // The tool's path and the engine's kind, for `stopped` and `running`.
    QString cli;
    ContainerEngineKind kind = ContainerEngineKind::other;
    QList<EngineContainer> containers;

    friend bool operator==(const ContainerEngineScan &, const ContainerEngineScan &) = default;
};

} // namespace kit
