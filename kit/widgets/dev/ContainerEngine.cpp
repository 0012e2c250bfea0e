/*
 * Finds the docker command-line tool and the engine's socket, lists the containers and starts or
 * stops one of them. The socket comes from the environment first, then from the tool's
 * configuration files. A scan probes that socket before it runs the tool, so a stopped engine is
 * noticed without starting a process. The overloads with fewer arguments fill in the real
 * environment and home folder, while the others work only from what they are given.
 */
#include "kit/widgets/dev/ContainerEngine.h"

#include "kit/files/FileDescriptor.h"
#include "kit/files/PrivateFile.h"
#include "kit/json/Json.h"
#include "kit/json/Sha256.h"
#include "kit/widgets/dev/ContainerListing.h"
#include "kit/widgets/dev/UnixSocketAddress.h"

#include <QDir>
#include <QFileInfo>
#include <QProcessEnvironment>

#include <algorithm>

#include <cerrno>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit::ContainerEngine {

namespace {

const QString defaultSocket = u"/var/run/docker.sock"_s;

// A configuration file of the tool is small; anything larger is not one.
constexpr qsizetype largestConfiguration = qsizetype{1} << 20;

std::optional<QString> unixPathOf(const QString &host)
{
    if (!host.startsWith(u"unix://"))
        return std::nullopt;
    return host.mid(7);
}

// A JSON object file of the tool's configuration; none when missing, unreadable or no object.
std::optional<QByteArray> configurationFile(const QString &path)
{
    std::expected<QByteArray, PrivateFileReadError> bytes = readPrivateFile(path);
    if (!bytes || bytes->size() > largestConfiguration)
        return std::nullopt;
    return std::move(*bytes);
}

// Callers test the result for emptiness, so a variable set to nothing counts as unset.
QString nonEmpty(const DevTool::Environment &environment, const QString &name)
{
    return environment.value(name);
}

// The engine's configuration files nest a few levels at most.
constexpr json::Bounds configurationBounds{.maxBytes = largestConfiguration, .maxDepth = 64};

// Empty on every failure, which socketPath takes to mean the default context.
QString currentContext(const QString &configFolder)
{
    const std::optional<QByteArray> bytes = configurationFile(configFolder + u"/config.json"_s);
    if (!bytes)
        return {};
    const json::Result<QJsonObject> object = json::parseObject(*bytes, configurationBounds);
    if (!object)
        return {};
    return object->value("currentContext"_L1).toString();
}

std::optional<QString> contextSocket(const QString &configFolder, const QString &context)
{
    // The tool names each context's folder by the SHA-256 of the context's name, so the folder can
    // be found without listing them.
    const QString meta = configFolder + u"/contexts/meta/"_s + sha256HexOf(context.toUtf8()) + u"/meta.json"_s;
    const std::optional<QByteArray> bytes = configurationFile(meta);
    if (!bytes)
        return std::nullopt;
    const json::Result<QJsonObject> object = json::parseObject(*bytes, configurationBounds);
    if (!object)
        return std::nullopt;
    // A missing or mistyped level turns into an empty object here, so a file of another shape ends
    // as none.
    const QJsonValue docker = object->value("Endpoints"_L1).toObject().value("docker"_L1);
    return docker.isObject() ? unixPathOf(docker.toObject().value("Host"_L1).toString()) : std::nullopt;
}

// Podman serves the same API on sockets of its own; the default one missing, they are next.
QString withPodmanFallback(const QString &path, const DevTool::Environment &environment)
{
    // Only the default path is ever exchanged, and only while nothing exists there.
    if (path != defaultSocket || QFileInfo::exists(path))
        return path;
    QStringList candidates;
    const QString runtime = nonEmpty(environment, u"XDG_RUNTIME_DIR"_s);
    if (!runtime.isEmpty())
        candidates.append(runtime + u"/podman/podman.sock"_s);
    candidates.append(u"/run/podman/podman.sock"_s);
    for (const QString &candidate : candidates) {
        if (QFileInfo::exists(candidate))
            return candidate;
    }
    // With no candidate present the missing default is still returned, so the scan has a path to
    // probe; none would make it skip the probe.
    return path;
}

// Read afresh on each call, so a variable changed within the process counts the next time
// socketPath is asked.
DevTool::Environment processEnvironment()
{
    const QProcessEnvironment system = QProcessEnvironment::systemEnvironment();
    DevTool::Environment environment;
    for (const QString &name : system.keys())
        environment.insert(name, system.value(name));
    return environment;
}

bool isHexadecimal(const QString &id)
{
    // The emptiness test is needed because all_of holds for an empty range.
    return !id.isEmpty() && std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
    });
}

} // namespace

QList<EngineContainer> sorted(QList<EngineContainer> containers)
{
    // Stable, so containers that tie in listsBefore keep the order they came in.
    std::stable_sort(containers.begin(), containers.end(), &EngineContainer::listsBefore);
    return containers;
}

const DevTool::Environment &toolEnvironment()
{
    // Built on the first call and kept until the process ends, so the returned reference stays
    // valid.
    static const DevTool::Environment environment =
        DevTool::environment({{u"DOCKER_CLI_HINTS"_s, u"false"_s}, {u"DOCKER_CLI_HOOKS"_s, u"false"_s}});
    return environment;
}

std::optional<QString> socketPath()
{
    return socketPath(processEnvironment(), QDir::homePath());
}

// The first setting that is present decides: DOCKER_HOST, then DOCKER_CONTEXT, then currentContext
// in config.json. A DOCKER_HOST that isn't a unix address gives none, even where the default
// socket exists.
std::optional<QString> socketPath(const DevTool::Environment &environment, const QString &home)
{
    const QString host = nonEmpty(environment, u"DOCKER_HOST"_s);
    if (!host.isEmpty())
        return unixPathOf(host);
    QString configFolder = nonEmpty(environment, u"DOCKER_CONFIG"_s);
    if (configFolder.isEmpty())
        configFolder = home + u"/.docker"_s;
    QString context = nonEmpty(environment, u"DOCKER_CONTEXT"_s);
    if (context.isEmpty())
        context = currentContext(configFolder);
    if (context.isEmpty() || context == u"default")
        return withPodmanFallback(defaultSocket, environment);
    // A named context that cannot be read does not fall back to the default socket.
    return contextSocket(configFolder, context);
}

// The order is the preference, since findCLI looks for the first executable in it.
QStringList cliCandidates(const QString &home)
{
    return {u"/usr/local/bin/docker"_s,
            u"/opt/homebrew/bin/docker"_s,
            home + u"/.orbstack/bin/docker"_s,
            home + u"/.docker/bin/docker"_s,
            u"/Applications/Docker.app/Contents/Resources/bin/docker"_s,
            u"/Applications/OrbStack.app/Contents/MacOS/xbin/docker"_s,
            u"/usr/bin/docker"_s};
}

std::optional<QString> findCLI()
{
    return DevTool::firstExecutable(cliCandidates(QDir::homePath()));
}

ContainerEngineKind kind(const QString &cli, const std::optional<QString> &socket)
{
    // Links are followed because the tool's path often says nothing by itself:
    // /usr/local/bin/docker linked into /Applications/OrbStack.app is recognised by its target.
    // The canonical path is empty for a file that doesn't exist, and the given path then stands.
    const QString canonical = QFileInfo(cli).canonicalFilePath();
    const QString resolved = canonical.isEmpty() ? cli : canonical;
    const QString socketText = socket.value_or(QString());
    if (resolved.contains(u"/OrbStack.app/") || resolved.contains(u"/.orbstack/") || socketText.contains(u"/.orbstack/"))
        return ContainerEngineKind::orbStack;
    if (resolved.contains(u"/Docker.app/") || socketText.contains(u"/.docker/run/") ||
        socketText.contains(u"/.docker/desktop/"))
        return ContainerEngineKind::dockerDesktop;
    return ContainerEngineKind::other;
}

ContainerEngineScan scanWithCLI()
{
    return scanWithCLI(findCLI(), socketPath(), toolEnvironment());
}

ContainerEngineScan scanWithCLI(const std::optional<QString> &cli, const std::optional<QString> &socket,
                                const DevTool::Environment &environment)
{
    if (!cli)
        return {};
    // Starts out as stopped, so the early returns below report that along with the tool and its
    // kind.
    ContainerEngineScan scan{.outcome = ContainerEngineScan::Outcome::stopped, .cli = *cli, .kind = kind(*cli, socket)};
    // Without a socket path, as with a remote host, there is nothing to probe and the tool itself
    // has to answer.
    if (socket && !socketAccepts(*socket))
        return scan;
    // The format prints one JSON object per container, and --all includes those that aren't
    // running.
    const std::optional<DevTool::Run> run = DevTool::run(
        *cli, {u"ps"_s, u"--all"_s, u"--size=false"_s, u"--format"_s, u"{{json .}}"_s}, environment, std::nullopt, listingTimeout);
    if (!run)
        return scan;
    // A tool that ran out of time says nothing about the engine being stopped, so this is an
    // outcome of its own, without the tool's path or kind.
    if (run->timedOut)
        return ContainerEngineScan{.outcome = ContainerEngineScan::Outcome::noAnswer};
    if (run->status != 0)
        return scan;
    scan.outcome = ContainerEngineScan::Outcome::running;
    scan.containers = ContainerListing::containers(run->text());
    return scan;
}

// False only when the connection fails with an error that means nobody is listening. Any other
// failure gives true, and the scan goes on to ask the tool.
bool socketAccepts(const QString &path)
{
    // Non-blocking, so connect can't hold the caller when the listener's queue is full.
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
    if (!socket.valid())
        return true;
    const std::optional<sockaddr_un> address = unixSocketAddress(path);
    if (!address)
        return true; // no address can hold the path; the engine is not ruled out
    if (::connect(socket.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof(*address)) == 0)
        return true;
    // errno must be read before another system call can overwrite it, such as the closing of the
    // descriptor on return.
    return !isNothingListening(errno);
}

std::optional<QString> perform(EngineContainerAction action, const QString &id, const QString &cli)
{
    return perform(action, id, cli, toolEnvironment());
}

// None means success; otherwise the result is a message saying what went wrong.
std::optional<QString> perform(EngineContainerAction action, const QString &id, const QString &cli,
                               const DevTool::Environment &environment)
{
    // The id becomes an argument of the tool, so a text such as "--all" must not pass as an
    // option. Container names with other characters are refused as well.
    if (!isHexadecimal(id))
        return u"Docker doesn’t know this container"_s;
    // Every action other than start gets the stop limit.
    const double timeout = action == EngineContainerAction::start ? startTimeout : stopTimeout;
    const std::optional<DevTool::Run> run =
        DevTool::run(cli, {enumName(action), id}, environment, std::nullopt, timeout);
    if (!run)
        return u"The docker tool couldn’t be run"_s;
    if (run->timedOut)
        return u"Docker didn’t answer in time"_s;
    if (run->status == 0)
        return std::nullopt;
    return run->errors;
}

} // namespace kit::ContainerEngine
