#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>

namespace kit {

// What kind of accessory a connected device is, stored by its case name. Each kind has a
// symbol (a name of the symbol table the views draw from) and a generic label for the user.
enum class ConnectedDeviceKind {
    airpods,
    airpods3,
    airpods4,
    airpodsPro,
    airpodsMax,
    powerbeatsPro,
    studioBuds,
    fitPro,
    powerbeats,
    beatsHeadphones,
    earbuds,
    headphones,
    speaker,
    keyboard,
    magicMouse,
    mouse,
    trackpad,
    gameController,
    accessory,
};

template <>
struct EnumNames<ConnectedDeviceKind> {
    static constexpr std::array<std::string_view, 19> names{
        "airpods",    "airpods3",        "airpods4", "airpodsPro", "airpodsMax", "powerbeatsPro", "studioBuds",
        "fitPro",     "powerbeats",      "beatsHeadphones", "earbuds", "headphones", "speaker",    "keyboard",
        "magicMouse", "mouse",           "trackpad", "gameController", "accessory"};
    // The generic names the user reads; the four headphone kinds share one.
    static constexpr std::array<std::string_view, 19> titles{
        "Earbuds",    "Earbuds",    "Earbuds",  "Earbuds",    "Headphones", "Earbuds",  "Earbuds",
        "Earbuds",    "Headphones", "Headphones", "Earbuds",  "Headphones", "Speaker",  "Keyboard",
        "Mouse",      "Mouse",      "Trackpad", "Controller", "Accessory"};
};

QString kindSymbol(ConnectedDeviceKind kind);
QString kindLabel(ConnectedDeviceKind kind);
// Buds that come in a charging case: exactly the kinds labelled "Earbuds".
bool kindIsEarbuds(ConnectedDeviceKind kind);
// The kinds a peripheral of the input registry can be.
bool kindIsPeripheral(ConnectedDeviceKind kind);

} // namespace kit
