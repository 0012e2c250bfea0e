/*
 * Reads the battery levels that the accessory sources give and merges them into one sorted list of
 * devices. Power source descriptions become list readings, peripheral property maps become
 * registry readings, and audio devices add only their names. The merge starts from the
 * peripherals, filters the power sources by the names it has seen, groups them by name into parts,
 * and lets those parts replace a peripheral's single level.
 */
#include "kit/widgets/devices/AccessoryBatteryReader.h"

#include "kit/foundation/IcuText.h"
#include "kit/foundation/StandardOrder.h"
#include "kit/widgets/devices/AccessorySources.h"
#include "kit/widgets/devices/AccessoryValues.h"

#include <QLocale>

#include <algorithm>

namespace kit {

namespace {

using BatteryRole = AccessoryBatteryRole;

BatteryRole roleOfListPart(AccessoryBatteryReader::ListReading::Part part)
{
    switch (part) {
    case AccessoryBatteryReader::ListReading::Part::left:
        return BatteryRole::left;
    case AccessoryBatteryReader::ListReading::Part::right:
        return BatteryRole::right;
    case AccessoryBatteryReader::ListReading::Part::chargingCase:
        return BatteryRole::chargingCase;
    case AccessoryBatteryReader::ListReading::Part::single:
        break;
    }
    // `single` is a source that speaks for the whole device, as does a source with an unknown part
    // name.
    return BatteryRole::main;
}

} // namespace

std::vector<AccessoryBattery> AccessoryBatteryReader::read(const AccessorySources &sources)
{
    const std::vector<ListReading> list = listReadings(sources);
    const std::vector<RegistryReading> registry = registryReadings(sources);
    return merge(list, registry, audioNames(sources));
}

std::vector<AccessoryBatteryReader::ListReading> AccessoryBatteryReader::listReadings(const AccessorySources &sources)
{
    std::vector<ListReading> readings;
    for (const QVariantMap &description : sources.powerSources()) {
        if (std::optional<ListReading> reading = listReading(description))
            readings.push_back(std::move(*reading));
    }
    return readings;
}

std::optional<AccessoryBatteryReader::ListReading> AccessoryBatteryReader::listReading(const QVariantMap &description)
{
    // An absent type compares unequal to the text, so such a description is rejected as well.
    if (AccessoryValues::text(description, QStringLiteral("Type")) != QStringLiteral("Accessory Source"))
        return std::nullopt;
    // Only an explicit false rejects the source; one that does not say whether it is present is
    // kept.
    if (AccessoryValues::boolean(description, QStringLiteral("Is Present")) == false)
        return std::nullopt;
    const std::optional<QString> name = AccessoryValues::text(description, QStringLiteral("Name"));
    // The merge groups power sources by name, so a reading without one could not be assigned to a
    // device.
    if (!name || name->isEmpty())
        return std::nullopt;
    const std::optional<qint64> current = AccessoryValues::integer(description, QStringLiteral("Current Capacity"));
    if (!current)
        return std::nullopt;

    ListReading::Part part = ListReading::Part::single;
    const QString partName = AccessoryValues::text(description, QStringLiteral("Part Identifier")).value_or(QString()).toLower();
    if (partName == QLatin1String("left"))
        part = ListReading::Part::left;
    else if (partName == QLatin1String("right"))
        part = ListReading::Part::right;
    else if (partName == QLatin1String("case"))
        part = ListReading::Part::chargingCase;

    const std::optional<QString> transport = AccessoryValues::text(description, QStringLiteral("Transport Type"));
    // A current capacity of 45 with a maximum of 50 gives 45 × 100 ÷ 50 = 90 percent; without a
    // maximum it is taken as 45 percent. A source with no transport counts as not Bluetooth, and
    // so passes the merge without confirmation.
    return ListReading{.name = *name,
                       .part = part,
                       .percent = AccessoryValues::percent(*current, AccessoryValues::integer(description, QStringLiteral("Max Capacity"))),
                       .isCharging = AccessoryValues::boolean(description, QStringLiteral("Is Charging")).value_or(false),
                       .category = AccessoryValues::text(description, QStringLiteral("Accessory Category")),
                       .isBluetooth = transport && transport->compare(QLatin1String("Bluetooth"), Qt::CaseInsensitive) == 0};
}

std::vector<AccessoryBatteryReader::RegistryReading> AccessoryBatteryReader::registryReadings(const AccessorySources &sources)
{
    std::vector<RegistryReading> readings;
    for (const QVariantMap &properties : sources.peripherals()) {
        const std::optional<qint64> percent = AccessoryValues::integer(properties, QStringLiteral("BatteryPercent"));
        // A peripheral that lacks "Built-In" is kept, as an absent value does not equal true.
        if (!percent || AccessoryValues::boolean(properties, QStringLiteral("Built-In")) == true)
            continue;
        const QString name = AccessoryValues::text(properties, QStringLiteral("Product")).value_or(QStringLiteral("Bluetooth Device"));
        std::optional<QString> address = AccessoryValues::text(properties, QStringLiteral("DeviceAddress"));
        // Gives one spelling to each address, so "aa-bb-01" and "AA:BB:01" compare equal below and
        // make the same key in the merge.
        if (address)
            address = address->toUpper().replace(u'-', u':');
        // A peripheral may be listed more than once. The first entry with a given name and address
        // stands, and its level is the one kept; two devices of the same name with different
        // addresses both stay.
        const bool seen = std::any_of(readings.begin(), readings.end(), [&](const RegistryReading &earlier) {
            return earlier.name == name && earlier.address == address;
        });
        if (!seen)
            readings.push_back({.name = name, .address = address, .percent = static_cast<int>(std::clamp<qint64>(*percent, 0, 100))});
    }
    return readings;
}

std::set<QString> AccessoryBatteryReader::audioNames(const AccessorySources &sources)
{
    std::set<QString> names;
    for (const AccessorySources::AudioDevice &device : sources.audioDevices()) {
        if (!device.name.isEmpty())
            names.insert(device.name);
    }
    return names;
}

std::vector<AccessoryBattery> AccessoryBatteryReader::merge(const std::vector<ListReading> &list, const std::vector<RegistryReading> &registry,
                                                            const std::set<QString> &audio)
{
    std::vector<AccessoryBattery> batteries;
    std::set<QString> known;
    // Peripherals come first because their entries carry the address as id. Names are collected in
    // lower case, even for an entry skipped as a duplicate, since they also confirm power sources
    // further down.
    for (const RegistryReading &reading : registry) {
        known.insert(reading.name.toLower());
        // Without an address the name serves as id, so two peripherals that share a name and have
        // no address become one.
        const QString key = reading.address.value_or(reading.name);
        if (std::any_of(batteries.begin(), batteries.end(), [&key](const AccessoryBattery &battery) { return battery.id == key; }))
            continue;
        // The registry reading has no charging state, so the part is made as not charging.
        batteries.push_back({.id = key,
                             .name = reading.name,
                             .kind = accessoryBatteryKind(reading.name, std::nullopt, false),
                             .parts = {AccessoryBattery::Part::make(BatteryRole::main, reading.percent, false)}});
    }
    for (const QString &name : audio)
        known.insert(name.toLower());

    // A Bluetooth power source that neither the audio devices nor the peripherals confirm is
    // dropped: it is a device that is paired but not with us now.
    std::vector<ListReading> kept;
    std::copy_if(list.begin(), list.end(), std::back_inserter(kept),
                 [&known](const ListReading &reading) { return !reading.isBluetooth || known.contains(reading.name.toLower()); });

    // A vector rather than a set, to keep the order in which names first appear. Here names are
    // compared with their case, unlike in the filter above and the match with peripherals below.
    std::vector<QString> names;
    for (const ListReading &reading : kept) {
        if (std::find(names.begin(), names.end(), reading.name) == names.end())
            names.push_back(reading.name);
    }
    for (const QString &name : names) {
        std::vector<AccessoryBattery::Part> parts;
        std::optional<QString> category;
        bool first = true;
        for (const ListReading &reading : kept) {
            if (reading.name != name)
                continue;
            // The category is that of the first reading with this name, even when it is absent
            // there and a later reading has one.
            if (std::exchange(first, false))
                category = reading.category;
            const BatteryRole role = roleOfListPart(reading.part);
            // One part for each role: if two sources report the left bud, the first one counts.
            if (std::none_of(parts.begin(), parts.end(), [role](const AccessoryBattery::Part &part) { return part.role == role; }))
                parts.push_back(AccessoryBattery::Part::make(role, reading.percent, reading.isCharging));
        }
        // Worked out from the parts before they are moved away below, as it helps to choose the
        // kind: a category of "headset" means earbuds with a left or right part and headphones
        // without.
        const bool hasEarbuds = std::any_of(parts.begin(), parts.end(), [](const AccessoryBattery::Part &part) {
            return part.role == BatteryRole::left || part.role == BatteryRole::right;
        });
        AccessoryBattery made = AccessoryBattery::make(name, name, accessoryBatteryKind(name, category, hasEarbuds), std::move(parts));
        const auto same = std::find_if(batteries.begin(), batteries.end(),
                                       [&name](const AccessoryBattery &battery) { return battery.name.compare(name, Qt::CaseInsensitive) == 0; });
        // The power source's levels win, as they can hold several parts and a charging state, but
        // the peripheral's id, name and kind stay. A peripheral "Desk Mouse" at 60 percent and a
        // power source "desk mouse" at 58, charging, become one "Desk Mouse" with the address as
        // id and a single part at 58, charging.
        if (same != batteries.end())
            same->parts = std::move(made.parts);
        else
            batteries.push_back(std::move(made));
    }

    std::erase_if(batteries, [](const AccessoryBattery &battery) { return battery.parts.empty(); });
    // The user's locale as the application knows it; ICU's own default puts every capital first.
    const StandardOrder order(icuLocale(QLocale()));
    // Stable, so devices whose names compare equal keep the order they were added in, which puts
    // peripherals before devices known only from power sources.
    std::stable_sort(batteries.begin(), batteries.end(),
                     [&order](const AccessoryBattery &a, const AccessoryBattery &b) { return order.compare(a.name, b.name) < 0; });
    return batteries;
}

} // namespace kit
