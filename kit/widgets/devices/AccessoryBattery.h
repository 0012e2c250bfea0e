#pragma once

#include "kit/widgets/devices/AccessoryBatteryKind.h"

#include <QString>

#include <optional>
#include <vector>

namespace kit {

// One battery-powered accessory with one level per physical part, its parts kept in the order
// of their roles (left, right, case, the device itself).
struct AccessoryBattery {
    struct Part {
        using Role = AccessoryBatteryRole;

        Role role = Role::main;
        int percent = 0;
        bool isCharging = false;

        // The percent clamped to 0…100.
        static Part make(Role role, qint64 percent, bool isCharging);
        friend bool operator==(const Part &, const Part &) = default;
    };

    // The address of a device found among the peripherals (its name when it has none), else
    // the name of its power sources.
    QString id;
    QString name;
    AccessoryBatteryKind kind = AccessoryBatteryKind::other;
    std::vector<Part> parts;

    // Sorts the parts by role, keeping the given order among parts of one role.
    static AccessoryBattery make(QString id, QString name, AccessoryBatteryKind kind, std::vector<Part> parts);

    // The weaker bud, else the device's own level, else the first part (the case).
    std::optional<Part> primaryPart() const;
    std::vector<Part> earbudParts() const;
    std::optional<Part> casePart() const;
    QString symbol() const { return kindSymbol(kind); }

    friend bool operator==(const AccessoryBattery &, const AccessoryBattery &) = default;
};

} // namespace kit
