#pragma once

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace kit {

// What the system knows of the accessories around the computer, in the shape the device
// readers take apart: the accessory power sources as descriptions ("Type", "Name",
// "Current Capacity" …), the wireless audio devices, and the input peripherals as property
// maps ("Product", "DeviceAddress", "BatteryPercent" …). The reads block and may be called
// from any thread; a source that cannot be asked gives nothing. The signals come on the
// thread the object lives on.
class AccessorySources : public QObject {
    Q_OBJECT
public:
    struct AudioDevice {
        QString name;
        // The device's unique identifier, its hardware address where it has one.
        std::optional<QString> uid;

        friend bool operator==(const AudioDevice &, const AudioDevice &) = default;
    };

    using QObject::QObject;
    ~AccessorySources() override = default;

    virtual std::vector<QVariantMap> powerSources() const = 0;
    virtual std::vector<AudioDevice> audioDevices() const = 0;
    virtual std::vector<QVariantMap> peripherals() const = 0;

Q_SIGNALS:
    // An accessory power source came, went or changed its level.
    void powerSourcesChanged();
    // An audio device or a peripheral connected, went, or changed its battery level.
    void devicesChanged();
};

} // namespace kit
