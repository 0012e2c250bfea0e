#pragma once

#include <QString>

namespace kit {

// An action on a container that went wrong, from the error text of the engine or its tool: one
// line for a compact row and every line for a detail view.
struct EngineContainerFailure {
    QString shortText;
    QString full;

    static EngineContainerFailure fromErrorText(QStringView errorText);

    friend bool operator==(const EngineContainerFailure &, const EngineContainerFailure &) = default;
};

} // namespace kit
