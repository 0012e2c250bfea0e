#pragma once

#include "kit/widgets/monitors/PowerSaverMode.h"

#include <QDBusConnection>
#include <QVariantMap>

namespace platform {

// The power-saving mode from power-profiles-daemon: on while its active profile is
// "power-saver". Read once without waiting, then followed; off until the daemon answers, and
// off without it. Main thread.
class PowerProfilesSaverMode final : public kit::PowerSaverMode {
    Q_OBJECT
public:
    static constexpr QLatin1StringView service{"net.hadess.PowerProfiles"};
    static constexpr QLatin1StringView path{"/net/hadess/PowerProfiles"};

    explicit PowerProfilesSaverMode(const QDBusConnection &bus = QDBusConnection::systemBus(), QObject *parent = nullptr);

    bool isOn() const override { return m_on; }

private Q_SLOTS:
    void propertiesChanged(const QString &interface, const QVariantMap &changed, const QStringList &invalidated);

private:
    void setProfile(const QString &profile);

    QDBusConnection m_bus;
    bool m_on = false;
    bool m_heardChange = false;
};

} // namespace platform
