#pragma once

#include "kit/widgets/monitors/PowerSourceEvents.h"

#include <QDBusConnection>

namespace platform {

// Power-source changes from UPower: any property of any of its devices, and a device added or
// removed. Without UPower on the bus nothing is ever announced. Main thread.
class UPowerSourceEvents final : public kit::PowerSourceEvents {
    Q_OBJECT
public:
    static constexpr QLatin1StringView service{"org.freedesktop.UPower"};

    explicit UPowerSourceEvents(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

private Q_SLOTS:
    void heard();
};

} // namespace platform
