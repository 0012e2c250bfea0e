#pragma once

#include "kit/widgets/devices/AccessoryBattery.h"

#include <QString>
#include <QVariantMap>

#include <optional>
#include <set>
#include <vector>

namespace kit {

class AccessorySources;

// Takes one reading of the accessories' batteries from three sources, each of which sees only
// some devices: the accessory power sources (one per device, or one per bud and case), the
// peripherals' own battery levels, and the names of the wireless audio devices, which only
// confirm Bluetooth power sources. Stateless; runs on whichever thread calls it; a source that
// fails gives nothing and the others are still read.
class AccessoryBatteryReader {
public:
    AccessoryBatteryReader() = delete;

    struct ListReading {
        enum class Part { single, left, right, chargingCase };

        QString name;
        Part part = Part::single;
        int percent = 0;
        bool isCharging = false;
        std::optional<QString> category;
        bool isBluetooth = false;

        friend bool operator==(const ListReading &, const ListReading &) = default;
    };

    struct RegistryReading {
        QString name;
        // Upper case, every "-" turned into ":".
        std::optional<QString> address;
        int percent = 0;

        friend bool operator==(const RegistryReading &, const RegistryReading &) = default;
    };

    // The sources read in the order power sources, peripherals, audio, then merged.
    static std::vector<AccessoryBattery> read(const AccessorySources &sources);
    static std::vector<ListReading> listReadings(const AccessorySources &sources);
    static std::optional<ListReading> listReading(const QVariantMap &description);
    static std::vector<RegistryReading> registryReadings(const AccessorySources &sources);
    static std::set<QString> audioNames(const AccessorySources &sources);
    // Sorted by name as a file manager sorts; devices without a level are left out.
    static std::vector<AccessoryBattery> merge(const std::vector<ListReading> &list, const std::vector<RegistryReading> &registry,
                                               const std::set<QString> &audio);
};

} // namespace kit
