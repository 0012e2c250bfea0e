#pragma once

#include "kit/widgets/repositories/RepositoriesMonitor.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace kit {

// The repositories' monitor as a type of the module, so views can declare `required property
// RepositoriesMonitor folders` and read it typed. The host makes it and hands it to the views
// (their demand, with the folders, through `DevDemand` of Pellmar.Dev); it cannot be made from QML.
struct RepositoriesMonitorType {
    Q_GADGET
    QML_FOREIGN(kit::RepositoriesMonitor)
    QML_NAMED_ELEMENT(RepositoriesMonitor)
    QML_UNCREATABLE("made by the host")
};

} // namespace kit
