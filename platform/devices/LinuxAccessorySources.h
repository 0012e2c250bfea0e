#pragma once

#include "kit/widgets/devices/AccessorySources.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>

#include <optional>

namespace kit {
class PowerSourceEvents;
}

namespace platform {

// The accessories from UPower and BlueZ, written in the keys the device readers take apart:
// UPower's devices other than the computer's own supplies become power-source descriptions;
// connected BlueZ devices with an audio profile become audio devices, and those with a HID
// profile peripherals with their battery level. Changes come from BlueZ (a device added,
// removed, connected or disconnected, a battery level) and from the power-source events. Every
// call is bounded by a time-out, so a service that never answers gives nothing and the others
// are still read.
class LinuxAccessorySources final : public kit::AccessorySources {
    Q_OBJECT
public:
    static constexpr QLatin1StringView upowerService{"org.freedesktop.UPower"};
    static constexpr QLatin1StringView bluezService{"org.bluez"};
    static constexpr int callTimeoutMs = 3000;
    // Names longer than this are cut: a device chooses its own name.
    static constexpr qsizetype longestName = 256;

    struct BluezDevice {
        QString address;
        QString name;
        bool connected = false;
        QStringList uuids;
        std::optional<QString> modalias;
        std::optional<int> battery;

        friend bool operator==(const BluezDevice &, const BluezDevice &) = default;
    };

    // `powerEvents` must outlive this object; both services are asked on `bus`.
    explicit LinuxAccessorySources(kit::PowerSourceEvents &powerEvents, const QDBusConnection &bus = QDBusConnection::systemBus(),
                                   QObject *parent = nullptr);

    std::vector<QVariantMap> powerSources() const override;
    std::vector<AudioDevice> audioDevices() const override;
    std::vector<QVariantMap> peripherals() const override;

    // The description of one UPower device from its properties, or none for the computer's
    // own supplies; the BlueZ devices give the vendor and product of a Bluetooth one.
    static std::optional<QVariantMap> powerSourceDescription(const QVariantMap &upowerDevice, const std::vector<BluezDevice> &bluez);

private Q_SLOTS:
    void bluezSignal(const QDBusMessage &message);

private:
    std::vector<BluezDevice> bluezDevices() const;
    QDBusMessage call(const QDBusMessage &message) const;

    QDBusConnection m_bus;
};

} // namespace platform
