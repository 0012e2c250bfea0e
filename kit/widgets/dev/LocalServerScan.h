#pragma once

#include "kit/widgets/dev/LocalListener.h"
#include "kit/widgets/dev/LocalServer.h"
#include "kit/widgets/dev/LocalServerProcess.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QStringList>

#include <optional>

namespace kit {

// Turns the user's listening processes into the short, ordered list of development servers a
// widget shows: system daemons, desktop programs, the container engine's own processes and
// runtime debugger ports are left out; wildcard and loopback addresses fold into "localhost";
// each process and port gives one server, labelled with its project and launch script, with
// databases and brokers marked as services; application servers come first. Pure but for the
// process lookups it is handed; call it off the UI thread.
namespace LocalServerScan {

// The vocabulary of what is and is not a development server.
const QSet<QString> &ignoredProcessNames();
const QStringList &systemPathPrefixes();
const QStringList &containerPathMarkers();
const QStringList &containerProcessPrefixes();
const QSet<QString> &localHostNames();
const QSet<QString> &debuggerFlags();
const QSet<QString> &runnerNames();
const QStringList &serviceProcessPrefixes();
const QStringList &serviceArgumentWords();
const QStringList &runtimeNamePrefixes();
// (prefix of the lower-cased name, display name), searched in order.
const QList<QPair<QString, QString>> &serviceDisplayNames();

// A launch label's first name may have at most this many characters, the runner's script name
// at most the second.
constexpr qsizetype labelLength = 40;
constexpr qsizetype scriptLength = 30;
// The port a debugger flag without a port of its own opens.
constexpr qint64 debuggerPort = 9229;

QList<LocalServer> servers(const QList<LocalListener> &listeners, const LocalServerProcess &process);
QList<LocalServer> servers(QStringView lsofOutput, const LocalServerProcess &process);
// The listeners of /proc with the live lookups.
QList<LocalServer> scanDirect();

bool isContainerInfrastructure(const std::optional<QString> &path, const QString &command);
// Whether `port` is a runtime's debugger port by the process's arguments. An argument starting
// with "--remote-debugging-port" hides every port of the process.
bool isDebuggerPort(qint64 port, const QStringList &arguments);
std::optional<QString> scriptLabel(const QStringList &arguments);
bool isService(const QString &command, const QStringList &arguments);
bool isKnownRuntime(const QString &name);
QString serviceDisplayName(const QString &name);
// Application servers before services, known runtimes first among each, then by port.
bool precedes(const LocalServer &a, const LocalServer &b);

} // namespace LocalServerScan

} // namespace kit
