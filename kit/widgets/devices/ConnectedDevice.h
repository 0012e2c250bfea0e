#pragma once

#include "kit/widgets/devices/ConnectedDeviceKind.h"

#include <QString>

#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace kit {

// One accessory connected to the computer, with the battery level of each physical part that
// reports one: left bud, right bud, charging case, or the device as a whole (`main`).
struct ConnectedDevice {
    enum class Part { left, right, chargingCase, main };

    // A level as sources report it; `clamped` is how a device's own levels are made.
    struct Level {
        int percent = 0;
        bool isCharging = false;

        static Level clamped(qint64 percent, bool isCharging);
        friend bool operator==(const Level &, const Level &) = default;
    };

    // The colour band a view draws a level in.
    enum class Tone { good, warning, low };

    // Normalised address, "serial:" + serial number, or "name:" + lower-cased name.
    QString id;
    QString name;
    ConnectedDeviceKind kind = ConnectedDeviceKind::accessory;
    std::map<Part, Level> levels;

    bool hasLevels() const { return !levels.empty(); }
    // The level that stands for the whole accessory: the weaker bud, else the device's own,
    // else the case.
    std::optional<Level> summaryLevel() const;
    // Left, right, case, main: only the parts present.
    std::vector<std::pair<Part, Level>> partLevels() const;
    std::optional<QString> symbol(Part part) const;

    static std::optional<Part> partFromRaw(int raw);
    static std::optional<QString> shortLabel(Part part);
    // The band of a percent, charging not considered.
    static Tone toneOf(int percent);
    // Charging is always good.
    static Tone toneOf(const Level &level);

    friend bool operator==(const ConnectedDevice &, const ConnectedDevice &) = default;
};

template <>
struct EnumNames<ConnectedDevice::Part> {
    static constexpr std::array<std::string_view, 4> names{"left", "right", "chargingCase", "main"};
};

template <>
struct EnumNames<ConnectedDevice::Tone> {
    static constexpr std::array<std::string_view, 3> names{"good", "warning", "low"};
};

} // namespace kit
