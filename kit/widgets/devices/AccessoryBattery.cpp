/*
 * Builds an accessory from the battery levels of its parts and picks the one level that stands for
 * the whole. make puts the parts in role order, and primaryPart counts on that order when it falls
 * back to the front part.
 */
#include "kit/widgets/devices/AccessoryBattery.h"

#include <algorithm>

namespace kit {

namespace {

bool isBud(const AccessoryBattery::Part &part)
{
    return part.role == AccessoryBatteryRole::left || part.role == AccessoryBatteryRole::right;
}

std::optional<AccessoryBattery::Part> firstOfRole(const std::vector<AccessoryBattery::Part> &parts, AccessoryBatteryRole role)
{
    const auto found = std::find_if(parts.begin(), parts.end(), [role](const AccessoryBattery::Part &part) { return part.role == role; });
    return found == parts.end() ? std::nullopt : std::optional(*found);
}

} // namespace

AccessoryBattery::Part AccessoryBattery::Part::make(Role role, qint64 percent, bool isCharging)
{
    // Clamped while still 64 bits wide, so a huge value gives 100 and is not cut off by the
    // narrowing.
    return {.role = role, .percent = static_cast<int>(std::clamp<qint64>(percent, 0, 100)), .isCharging = isCharging};
}

AccessoryBattery AccessoryBattery::make(QString id, QString name, AccessoryBatteryKind kind, std::vector<Part> parts)
{
    std::stable_sort(parts.begin(), parts.end(), [](const Part &a, const Part &b) { return a.role < b.role; });
    return {.id = std::move(id), .name = std::move(name), .kind = kind, .parts = std::move(parts)};
}

// Left 80, right 35 and case 10 give the right bud: the case is not weighed against the buds.
std::optional<AccessoryBattery::Part> AccessoryBattery::primaryPart() const
{
    std::optional<Part> weakest;
    for (const Part &part : parts) {
        // On a tie the earlier bud stays, since only a strictly lower level replaces it.
        if (isBud(part) && (!weakest || part.percent < weakest->percent))
            weakest = part;
    }
    if (weakest)
        return weakest;
    if (std::optional<Part> own = firstOfRole(parts, AccessoryBatteryRole::main))
        return own;
    return parts.empty() ? std::nullopt : std::optional(parts.front());
}

std::vector<AccessoryBattery::Part> AccessoryBattery::earbudParts() const
{
    std::vector<Part> buds;
    std::copy_if(parts.begin(), parts.end(), std::back_inserter(buds), isBud);
    return buds;
}

std::optional<AccessoryBattery::Part> AccessoryBattery::casePart() const
{
    return firstOfRole(parts, AccessoryBatteryRole::chargingCase);
}

} // namespace kit
