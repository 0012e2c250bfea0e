#pragma once

#include "kit/widgets/dev/ContainerEngineMonitor.h"
#include "kit/widgets/dev/LocalServersMonitor.h"
#include "kit/widgets/dev/health/EndpointWatch.h"
#include "kit/widgets/github/GitHubActionsMonitor.h"
#include "kit/widgets/github/GitHubContributionsMonitor.h"
#include "kit/widgets/github/GitHubPullsMonitor.h"
#include "kit/widgets/repositories/RepositoriesMonitor.h"
#include "kit/widgets/shell/ShellCommandRunner.h"
#include "kit/widgets/shell/ShellCommandTerminal.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace kit {

// The monitors as types of the module, so views can declare `required property
// ContainerEngineMonitor engine` and read them typed. The host makes every monitor and hands it
// to the views; none can be made from QML.
struct ContainerEngineMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::ContainerEngineMonitor)
    QML_NAMED_ELEMENT(ContainerEngineMonitor)
    QML_UNCREATABLE("made by the host")
};

struct LocalServersMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::LocalServersMonitor)
    QML_NAMED_ELEMENT(LocalServersMonitor)
    QML_UNCREATABLE("made by the host")
};

struct EndpointWatchType {
    Q_GADGET
    QML_FOREIGN(kit::EndpointWatch)
    QML_NAMED_ELEMENT(EndpointWatch)
    QML_UNCREATABLE("made by the host")
};

struct GitHubActionsMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::GitHubActionsMonitor)
    QML_NAMED_ELEMENT(GitHubActionsMonitor)
    QML_UNCREATABLE("made by the host")
};

struct GitHubContributionsMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::GitHubContributionsMonitor)
    QML_NAMED_ELEMENT(GitHubContributionsMonitor)
    QML_UNCREATABLE("made by the host")
};

struct GitHubPullsMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::GitHubPullsMonitor)
    QML_NAMED_ELEMENT(GitHubPullsMonitor)
    QML_UNCREATABLE("made by the host")
};

struct RepositoriesMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::RepositoriesMonitor)
    QML_NAMED_ELEMENT(RepositoriesMonitor)
    QML_UNCREATABLE("made by the host")
};

// The shell commands' runner and terminal launcher, made by the host like the monitors.
struct ShellCommandRunnerType {
    Q_GADGET
    QML_FOREIGN(kit::ShellCommandRunner)
    QML_NAMED_ELEMENT(ShellCommandRunner)
    QML_UNCREATABLE("made by the host")
};

struct ShellCommandTerminalType {
    Q_GADGET
    QML_FOREIGN(kit::ShellCommandTerminal)
    QML_NAMED_ELEMENT(ShellCommandTerminal)
    QML_UNCREATABLE("made by the host")
};

} // namespace kit
