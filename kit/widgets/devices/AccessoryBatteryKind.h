#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

#include <optional>

namespace kit {

// What kind of battery-powered accessory a device is, stored by its case name, with a symbol
// (a name of the symbol table the views draw from) and a generic title.
enum class AccessoryBatteryKind {
    airpods,
    airpodsPro,
    airpodsMax,
    earbuds,
    headphones,
    magicMouse,
    mouse,
    magicKeyboard,
    keyboard,
    magicTrackpad,
    gameController,
    speaker,
    other,
};

template <>
struct EnumNames<AccessoryBatteryKind> {
    static constexpr std::array<std::string_view, 13> names{"airpods",       "airpodsPro", "airpodsMax", "earbuds",        "headphones",
                                                            "magicMouse",    "mouse",      "magicKeyboard", "keyboard",    "magicTrackpad",
                                                            "gameController", "speaker",   "other"};
    static constexpr std::array<std::string_view, 13> titles{"Earbuds", "Earbuds", "Headphones", "Earbuds",    "Headphones",
                                                             "Mouse",   "Mouse",   "Keyboard",   "Keyboard",   "Trackpad",
                                                             "Controller", "Speaker", "Accessory"};
};

// The role of one battery of an accessory, ordered as shown: buds, then case, then the device
// itself.
enum class AccessoryBatteryRole { left, right, chargingCase, main };

template <>
struct EnumNames<AccessoryBatteryRole> {
    static constexpr std::array<std::string_view, 4> names{"left", "right", "chargingCase", "main"};
};

QString kindSymbol(AccessoryBatteryKind kind);
QString kindTitle(AccessoryBatteryKind kind);
// The symbol of one part of an accessory of this kind.
QString partSymbol(AccessoryBatteryKind kind, AccessoryBatteryRole role);
// The kind of a device from its name (first), its accessory category and whether it has buds.
AccessoryBatteryKind accessoryBatteryKind(const QString &name, const std::optional<QString> &category, bool hasEarbuds);

std::optional<AccessoryBatteryRole> roleFromRaw(int raw);
// "Left", "Right", "Case"; the device itself has none.
std::optional<QString> roleLabel(AccessoryBatteryRole role);

} // namespace kit
