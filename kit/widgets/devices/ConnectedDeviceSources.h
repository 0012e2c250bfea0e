#pragma once

#include "kit/widgets/devices/ConnectedDevice.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

namespace kit {

class AccessorySources;

// Reads the connected accessories from three sources and merges them into one list: the
// accessory power sources (levels per part, category, vendor and product), the wireless audio
// devices, and the input peripherals with their own battery percent. A device is made from an
// audio device or a peripheral and takes its levels from the power sources of the same name;
// power sources that do not travel over Bluetooth stand as devices of their own. Stateless:
// every operation may run on any thread and none fails.
class ConnectedDeviceSources {
public:
    ConnectedDeviceSources() = delete;

    struct BatteryReading {
        // Trimmed, never empty.
        QString name;
        ConnectedDevice::Part part = ConnectedDevice::Part::main;
        ConnectedDevice::Level level;
        std::optional<QString> category;
        // Kept only for an accessory of Apple's vendor ids.
        std::optional<qint64> appleProductID;
        bool isBluetooth = false;

        friend bool operator==(const BatteryReading &, const BatteryReading &) = default;
    };

    struct AudioRoute {
        QString name;
        // The normalised address, when the device's identifier is one.
        std::optional<QString> address;

        friend bool operator==(const AudioRoute &, const AudioRoute &) = default;
    };

    struct Peripheral {
        QString id;
        QString name;
        std::optional<int> percent;

        friend bool operator==(const Peripheral &, const Peripheral &) = default;
    };

    // The sources read in the order audio, peripherals, power sources, then merged.
    static std::vector<ConnectedDevice> read(const AccessorySources &sources);
    static std::vector<BatteryReading> accessoryReadings(const AccessorySources &sources);
    static std::vector<AudioRoute> audioRoutes(const AccessorySources &sources);
    static std::vector<Peripheral> peripherals(const AccessorySources &sources);

    static std::optional<BatteryReading> reading(const QVariantMap &description);
    static std::optional<Peripheral> peripheral(const QVariantMap &properties);
    // Six pairs of hexadecimal digits separated by ":" or "-", in upper case joined by ":".
    static std::optional<QString> normalizedAddress(QStringView text);
    static ConnectedDeviceKind kind(const QString &name, const std::optional<QString> &category, std::optional<qint64> productID,
                                    bool hasBudParts);
    static ConnectedDeviceKind peripheralKind(const QString &name, const std::optional<QString> &category);
    // The readings of this name, ignoring case, in their order.
    static std::vector<BatteryReading> readingsNamed(const QString &name, const std::vector<BatteryReading> &readings);
    // The first reading of each part wins.
    static std::map<ConnectedDevice::Part, ConnectedDevice::Level> levels(const std::vector<BatteryReading> &readings);
    // Sorted by name as a file manager sorts, stable.
    static std::vector<ConnectedDevice> merge(const std::vector<AudioRoute> &routes, const std::vector<Peripheral> &peripherals,
                                              const std::vector<BatteryReading> &readings);
};

} // namespace kit
