#pragma once

#include "kit/widgets/github/GitHubActionsMonitor.h"
#include "kit/widgets/github/GitHubContributionsMonitor.h"
#include "kit/widgets/github/GitHubPullsMonitor.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace kit {

// The GitHub monitors as types of the module, so views can declare `required property
// GitHubPullsMonitor pulls` and read them typed. The host makes every monitor and hands it to
// the views (their demand through `DevDemand` of Pellmar.Dev); none can be made from QML.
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

} // namespace kit
