#pragma once

#include "kit/widgets/stats/SystemStatsSampler.h"

#include <QObject>
#include <QtQml/qqml.h>

namespace kit {

// The sampler as a type of the module, so that a view can hand it to its demands typed. The host
// makes it; no view can.
struct SystemStatsSamplerType {
    Q_GADGET
    QML_FOREIGN(kit::SystemStatsSampler)
    QML_NAMED_ELEMENT(SystemStatsSampler)
    QML_UNCREATABLE("made by the host")
};

} // namespace kit
