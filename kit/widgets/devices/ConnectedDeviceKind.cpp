#include "kit/widgets/devices/ConnectedDeviceKind.h"

namespace kit {

namespace {

// In the order of the kinds. There is no symbol font to ask whether it can draw the
// fourth-generation buds, so they take the third generation's symbol.
constexpr std::array<std::string_view, 19> kConnectedDeviceSymbols{
    "airpods",          "airpods.gen3",   "airpods.gen3",  "airpods.pro",   "airpods.max",
    "beats.powerbeats.pro", "beats.studiobuds", "beats.fitpro", "beats.powerbeats", "beats.headphones",
    "earbuds",          "headphones",     "hifispeaker",   "keyboard",      "magicmouse",
    "computermouse",    "rectangle.and.hand.point.up.left", "gamecontroller", "dot.radiowaves.left.and.right"};

} // namespace

QString kindSymbol(ConnectedDeviceKind kind)
{
    const std::string_view symbol = kConnectedDeviceSymbols[static_cast<std::size_t>(kind)];
    return QString::fromLatin1(symbol.data(), static_cast<qsizetype>(symbol.size()));
}

QString kindLabel(ConnectedDeviceKind kind)
{
    return enumTitle(kind);
}

bool kindIsEarbuds(ConnectedDeviceKind kind)
{
    return kindLabel(kind) == QLatin1String("Earbuds");
}

bool kindIsPeripheral(ConnectedDeviceKind kind)
{
    switch (kind) {
    case ConnectedDeviceKind::keyboard:
    case ConnectedDeviceKind::magicMouse:
    case ConnectedDeviceKind::mouse:
    case ConnectedDeviceKind::trackpad:
    case ConnectedDeviceKind::gameController:
    case ConnectedDeviceKind::accessory:
        return true;
    default:
        return false;
    }
}

} // namespace kit
