#pragma once

#include "kit/widgets/dev/ContainerEngineScan.h"
#include "kit/process/DevTool.h"
#include "kit/widgets/dev/EngineContainerAction.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// The container engine as seen through its command-line tool `docker` (or Podman's shim): where
// its socket and its tool are, which product provides it, what it lists and the actions on one
// container. Stateless: every call reads the current environment and files. The scan and the
// actions block while the tool runs; call them off the UI thread.
namespace ContainerEngine {

// A copy in the listing order of `EngineContainer::listsBefore`, stable.
QList<EngineContainer> sorted(QList<EngineContainer> containers);

// The environment every run of the tool gets, made once: the application's, with the tool's
// hints and hooks off and the search path completed.
const DevTool::Environment &toolEnvironment();

// The engine's socket from DOCKER_HOST, else the current context of the tool's configuration
// (DOCKER_CONFIG, DOCKER_CONTEXT), else the default socket, or Podman's when the default one is
// missing and Podman's is there. None when the engine is reached another way (a TCP address) or
// a named context cannot be read.
std::optional<QString> socketPath();
std::optional<QString> socketPath(const DevTool::Environment &environment, const QString &home);

// Where the tool is looked for, in order of preference.
QStringList cliCandidates(const QString &home);
std::optional<QString> findCLI();

// The product behind the tool (links resolved) and the socket (as given).
ContainerEngineKind kind(const QString &cli, const std::optional<QString> &socket);

// Probes the socket, then lists the containers with the tool (10 s).
ContainerEngineScan scanWithCLI();
ContainerEngineScan scanWithCLI(const std::optional<QString> &cli, const std::optional<QString> &socket,
                                const DevTool::Environment &environment);

// False only when the engine certainly does not listen at `path`: no file, or refused.
bool socketAccepts(const QString &path);

// Starts, stops or restarts a container by its hexadecimal id; none on success, else the error
// text for `EngineContainerFailure`. Anything but a hexadecimal id runs nothing.
std::optional<QString> perform(EngineContainerAction action, const QString &id, const QString &cli);
std::optional<QString> perform(EngineContainerAction action, const QString &id, const QString &cli,
                               const DevTool::Environment &environment);

// How long the tool may take.
inline constexpr double listingTimeout = 10;
inline constexpr double startTimeout = 60;
inline constexpr double stopTimeout = 90;

} // namespace ContainerEngine

} // namespace kit
