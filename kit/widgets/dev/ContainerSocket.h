#pragma once

#include "kit/widgets/dev/EngineContainer.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kit {

// The outcome of one look through the engine's socket.
struct ContainerSocketScan {
    enum class Outcome {
        running,      // the engine listed `containers`, in listing order
        notInstalled, // no socket, and no engine tool or application either
        stopped,      // an engine is installed but does not listen
        noAnswer,     // the socket exists but gave no usable list
    };

    Outcome outcome = Outcome::noAnswer;
    QList<EngineContainer> containers;

    friend bool operator==(const ContainerSocketScan &, const ContainerSocketScan &) = default;
};

// Reads the container list straight from the engine's API on its Unix socket: one request,
// "GET /containers/json", on one connection, framed by its length, by chunks or by the end of
// the connection. All waits share one deadline on the monotonic clock, and an answer over
// 16 MiB is abandoned. Blocks its caller; never call it on the UI thread.
namespace ContainerSocket {

// The one request, 66 bytes.
const QByteArray &request();

// Larger answers are abandoned.
inline constexpr qsizetype largestAnswer = qsizetype{1} << 24;
inline constexpr qsizetype readSize = 65536;

// Whether the engine's tool or application is on this computer.
bool engineInstalled();

ContainerSocketScan scan(double timeout);
ContainerSocketScan scan(const std::optional<QString> &path, double timeout, bool (*installed)() = &engineInstalled);

// The raw outcome of one connection.
struct Exchange {
    enum class Outcome { bytes, refused, failed };
    Outcome outcome = Outcome::failed;
    QByteArray bytes;
};
Exchange exchange(const QString &path, double timeout);

// The decoded, ordered list of an answer's body; empty when it does not decode.
QList<EngineContainer> containers(QByteArrayView body);

} // namespace ContainerSocket

} // namespace kit
