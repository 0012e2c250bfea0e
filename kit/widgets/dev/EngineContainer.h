#pragma once

#include "kit/foundation/EnumNames.h"
#include "kit/widgets/dev/ContainerPortMapping.h"

#include <QList>
#include <QString>

#include <optional>

namespace kit {

// One container of the local container engine, as either reader of the engine sees it. A plain
// value, safe to hand from a background reader to the UI thread.
struct EngineContainer {
    // In this order: the first three are "up", and the listing order groups states the same way.
    enum class State { running, restarting, paused, created, exited, dead, removing, unknown };

    // The first 12 characters of the engine's id.
    QString id;
    // Without a leading "/"; the readers fall back to `id`.
    QString name;
    // As the engine reports it; see `shortImage`.
    QString image;
    State state = State::unknown;
    // The engine's human status ("Up 3 hours (healthy)"), empty when it gave none.
    QString status;
    QList<ContainerPortMapping> ports;
    // The "com.docker.compose.project" label, none when absent or empty.
    std::optional<QString> project;

    // "team/api:1.4.2" → "api:1.4.2", "nginx:latest" → "nginx", "sha256:…" → 12 digits.
    QString shortImage() const;
    bool isUp() const { return state <= State::paused; }
    bool canStart() const { return state == State::created || state == State::exited; }
    bool isUnhealthy() const;
    bool needsAttention() const;

    // The state a status text names ("Up 2 hours (Paused)" → paused); unknown for anything else.
    static State stateFromStatus(QStringView status);
    // The listing order: up, then created, then the rest; within a group by name, numerically
    // and without regard to case ("Api", "web-9", "web-10").
    static bool listsBefore(const EngineContainer &a, const EngineContainer &b);

    friend bool operator==(const EngineContainer &, const EngineContainer &) = default;
};

template <>
struct EnumNames<EngineContainer::State> {
    static constexpr std::array<std::string_view, 8> names{"running", "restarting", "paused",   "created",
                                                           "exited",  "dead",       "removing", "unknown"};
};

} // namespace kit
