#pragma once

#include "kit/widgets/dev/ContainerEngineMonitor.h"
#include "kit/widgets/dev/LocalServersMonitor.h"
#include "kit/widgets/dev/health/EndpointWatch.h"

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

} // namespace kit
