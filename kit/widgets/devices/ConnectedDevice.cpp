/*
 * Derives what a view shows of a connected device: one summary level, a symbol for each part,
 * short labels and colour bands. All of it is computed on demand from the kind and the map of
 * levels, in which a part without a level has no entry. The numeric order of Part matters
 * throughout, as it orders the map, indexes the symbol arrays and bounds the raw values.
 */
#include "kit/widgets/devices/ConnectedDevice.h"

#include <algorithm>

namespace kit {

ConnectedDevice::Level ConnectedDevice::Level::clamped(qint64 percent, bool isCharging)
{
    // Clamped before it is narrowed to int, so a huge value reads as 100 rather than wrapping.
    return {.percent = static_cast<int>(std::clamp<qint64>(percent, 0, 100)), .isCharging = isCharging};
}

std::optional<ConnectedDevice::Level> ConnectedDevice::summaryLevel() const
{
    const auto left = levels.find(Part::left);
    const auto right = levels.find(Part::right);
    // With the left bud at 80 and the right at 35 the right level is returned, together with its
    // own charging flag; on a tie the left one is.
    if (left != levels.end() && right != levels.end())
        return right->second.percent < left->second.percent ? right->second : left->second;
    if (left != levels.end())
        return left->second;
    if (right != levels.end())
        return right->second;
    for (const Part part : {Part::main, Part::chargingCase}) {
        if (const auto found = levels.find(part); found != levels.end())
            return found->second;
    }
    return std::nullopt;
}

std::vector<std::pair<ConnectedDevice::Part, ConnectedDevice::Level>> ConnectedDevice::partLevels() const
{
    // The map is ordered by part, which is the order shown.
    return {levels.begin(), levels.end()};
}

std::optional<QString> ConnectedDevice::symbol(Part part) const
{
    // Must come before the switch: the arrays below hold three entries, for left, right and case,
    // and `main` would index past their end.
    if (part == Part::main)
        return kindSymbol(kind);
    switch (kind) {
    case ConnectedDeviceKind::airpodsPro: {
        static const QString proSymbols[] = {QStringLiteral("airpodpro.left"), QStringLiteral("airpodpro.right"),
                                             QStringLiteral("airpodspro.chargingcase.wireless")};
        return proSymbols[static_cast<int>(part)];
    }
    case ConnectedDeviceKind::airpods3: {
        static const QString gen3Symbols[] = {QStringLiteral("airpod.gen3.left"), QStringLiteral("airpod.gen3.right"),
                                              QStringLiteral("airpods.gen3.chargingcase.wireless")};
        return gen3Symbols[static_cast<int>(part)];
    }
    case ConnectedDeviceKind::airpods: {
        static const QString budSymbols[] = {QStringLiteral("airpod.left"), QStringLiteral("airpod.right"),
                                             QStringLiteral("airpods.chargingcase")};
        return budSymbols[static_cast<int>(part)];
    }
    default:
        if (part == Part::chargingCase)
            return QStringLiteral("earbuds.case");
        // A bud of these kinds has no symbol of its own, and the caller has to handle that.
        return std::nullopt;
    }
}

std::optional<ConnectedDevice::Part> ConnectedDevice::partFromRaw(int raw)
{
    // Relies on `main` being the last part: 3 is accepted, 4 is not.
    if (raw < 0 || raw > static_cast<int>(Part::main))
        return std::nullopt;
    return static_cast<Part>(raw);
}

std::optional<QString> ConnectedDevice::shortLabel(Part part)
{
    switch (part) {
    case Part::left:
        return QStringLiteral("L");
    case Part::right:
        return QStringLiteral("R");
    case Part::chargingCase:
        return QStringLiteral("Case");
    case Part::main:
        break;
    }
    return std::nullopt;
}

ConnectedDevice::Tone ConnectedDevice::toneOf(int percent)
{
    // The bounds are exclusive: 20 is low, 21 to 39 is a warning, and 40 is good.
    if (percent < 21)
        return Tone::low;
    if (percent < 40)
        return Tone::warning;
    return Tone::good;
}

ConnectedDevice::Tone ConnectedDevice::toneOf(const Level &level)
{
    // A level of 5 percent is low on battery but good while charging.
    return level.isCharging ? Tone::good : toneOf(level.percent);
}

} // namespace kit
