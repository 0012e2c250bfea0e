/*
 * Feeds fake power sources, peripherals and audio devices to the battery reader and compares the
 * whole merged result, including its order. The power sources arrive as key and value maps, so the
 * helpers build them from a common base and let a case override single keys. The last test looks
 * at one step alone, the reading of a single power source, where types and spelling of the values
 * matter.
 */
#include "kit/widgets/devices/AccessoryBatteryReader.h"

#include "platform/fake/FakeAccessorySources.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::AccessoryBattery;
using kit::AccessoryBatteryReader;
using Kind = kit::AccessoryBatteryKind;
using Role = kit::AccessoryBatteryRole;
using AudioDevice = kit::AccessorySources::AudioDevice;

namespace {

// Extra keys go in last and replace the defaults, so a case can change the type as well as add a
// capacity.
QVariantMap powerSource(const QString &name, qint64 current, QVariantMap extra = {})
{
    QVariantMap description{{u"Type"_s, u"Accessory Source"_s}, {u"Name"_s, name}, {u"Current Capacity"_s, current}};
    for (auto value = extra.begin(); value != extra.end(); ++value)
        description.insert(value.key(), value.value());
    return description;
}

// One part of the same named Bluetooth set, so that several of these should merge into one
// battery.
QVariantMap bud(const QString &part, int percent)
{
    return powerSource(u"Anna's Buds"_s, percent, {{u"Part Identifier"_s, part}, {u"Transport Type"_s, u"Bluetooth"_s}});
}

QVariantMap usb(const QString &name, qint64 current, QVariantMap extra = {})
{
    // Set after the caller's extras, so the transport is USB whatever they say.
    extra.insert(u"Transport Type"_s, u"USB"_s);
    return powerSource(name, current, extra);
}

// The expected battery of a device without separate parts.
AccessoryBattery single(const QString &id, const QString &name, Kind kind, int percent, bool charging = false)
{
    return {.id = id, .name = name, .kind = kind, .parts = {{Role::main, percent, charging}}};
}

// One merge: the three inputs, the batteries expected from them, and a label for the failure
// message.
struct ReaderCase {
    const char *what;
    // The level is current over full capacity, held within 0 to 100: 45 of 50 gives 90, 45 with no
    // full capacity stays 45, 3 of 0 gives 100 and -4 gives 0. Of two sources for the same part
    // the first wins, so left at 10 beats left at 90.
    std::vector<QVariantMap> powerSources;
    // Addresses are normalised before comparing, so "aa-bb-cc-dd-ee-ff" and "AA:BB:CC:DD:EE:FF"
    // are one device, and the first entry gives its name and level, 60 here. Built-in devices and
    // those without a level are left out, and a missing product name becomes "Bluetooth Device".
    std::vector<QVariantMap> peripherals;
    // A Bluetooth power source counts only if another source knows a device of that name: the buds
    // appear with their audio device and vanish when only "Other" is there. A USB source needs no
    // such witness.
    std::vector<AudioDevice> audio;
    // Sorted by name without regard to case and with numbers by value, so "mouse 2" comes before
    // "Mouse 9" and "Mouse 10".
    std::vector<AccessoryBattery> batteries;
};

} // namespace

TEST(AccessoryBatteryReader, MergesTheSourcesIntoOneBatteryPerDevice)
{
    // Multiplying this by 100 would overflow; the cases with it and its negative must still end at
    // 100 and 0.
    const qint64 huge = std::numeric_limits<qint64>::max();
    // Parts come in the order left, right, case, though the input lists the case first and spells
    // the right one in capitals.
    const AccessoryBattery buds{u"Anna's Buds"_s, u"Anna's Buds"_s, Kind::earbuds,
                               {{Role::left, 80, false}, {Role::right, 70, false}, {Role::chargingCase, 40, false}}};
    // In the takeover case the power source supplies the level 20 and the charging state, while
    // the peripheral keeps its id and its spelling of the name.
    const ReaderCase cases[] = {
        {"buds confirmed by an audio device",
         {bud(u"Case"_s, 40), bud(u"left"_s, 80), bud(u"RIGHT"_s, 70)}, {}, {{u"Anna's Buds"_s, {}}}, {buds}},
        {"buds nobody confirms", {bud(u"left"_s, 80), bud(u"right"_s, 70)}, {}, {{u"Other"_s, {}}}, {}},
        {"USB source without confirmation", {usb(u"Cable Mouse"_s, 30)}, {}, {}, {single(u"Cable Mouse"_s, u"Cable Mouse"_s, Kind::mouse, 30)}},
        {"ignored sources",
         {usb(u"Gone"_s, 30, {{u"Is Present"_s, false}}), usb(u"Battery"_s, 30, {{u"Type"_s, u"InternalBattery"_s}}), usb(QString(), 30)}, {}, {}, {}},
        {"capacities",
         {usb(u"A"_s, 45, {{u"Max Capacity"_s, 50}}), usb(u"B"_s, 45), usb(u"C"_s, 3, {{u"Max Capacity"_s, 0}}), usb(u"D"_s, -4),
          usb(u"E"_s, huge), usb(u"F"_s, -huge)},
         {}, {},
         {single(u"A"_s, u"A"_s, Kind::other, 90), single(u"B"_s, u"B"_s, Kind::other, 45), single(u"C"_s, u"C"_s, Kind::other, 100),
          single(u"D"_s, u"D"_s, Kind::other, 0), single(u"E"_s, u"E"_s, Kind::other, 100), single(u"F"_s, u"F"_s, Kind::other, 0)}},
        {"the first part of a role wins",
         {usb(u"Pods"_s, 10, {{u"Part Identifier"_s, u"left"_s}}), usb(u"Pods"_s, 90, {{u"Part Identifier"_s, u"left"_s}})}, {}, {},
         {{u"Pods"_s, u"Pods"_s, Kind::earbuds, {{Role::left, 10, false}}}}},
        {"peripherals",
         {},
         {{{u"Product"_s, u"Built In"_s}, {u"BatteryPercent"_s, 50}, {u"Built-In"_s, true}},
          {{u"BatteryPercent"_s, 150}},
          {{u"Product"_s, u"Desk Mouse"_s}, {u"DeviceAddress"_s, u"aa-bb-cc-dd-ee-ff"_s}, {u"BatteryPercent"_s, 60}},
          {{u"Product"_s, u"Desk Mouse"_s}, {u"DeviceAddress"_s, u"aa-bb-cc-dd-ee-ff"_s}, {u"BatteryPercent"_s, 10}},
          {{u"Product"_s, u"Renamed"_s}, {u"DeviceAddress"_s, u"AA:BB:CC:DD:EE:FF"_s}, {u"BatteryPercent"_s, 10}},
          {{u"Product"_s, u"No Level"_s}}},
         {},
         {single(u"Bluetooth Device"_s, u"Bluetooth Device"_s, Kind::other, 100), single(u"AA:BB:CC:DD:EE:FF"_s, u"Desk Mouse"_s, Kind::mouse, 60)}},
        {"a power source takes over a peripheral of the same name",
         {powerSource(u"DESK MOUSE"_s, 20, {{u"Transport Type"_s, u"Bluetooth"_s}, {u"Is Charging"_s, true}})},
         {{{u"Product"_s, u"Desk Mouse"_s}, {u"DeviceAddress"_s, u"aa-bb-cc-dd-ee-ff"_s}, {u"BatteryPercent"_s, 60}}},
         {},
         {single(u"AA:BB:CC:DD:EE:FF"_s, u"Desk Mouse"_s, Kind::mouse, 20, true)}},
        {"numbers in names sort by value",
         {usb(u"Mouse 10"_s, 1), usb(u"Mouse 9"_s, 1), usb(u"mouse 2"_s, 1)}, {}, {},
         {single(u"mouse 2"_s, u"mouse 2"_s, Kind::mouse, 1), single(u"Mouse 9"_s, u"Mouse 9"_s, Kind::mouse, 1),
          single(u"Mouse 10"_s, u"Mouse 10"_s, Kind::mouse, 1)}},
        {"nothing anywhere", {}, {}, {}, {}},
    };
    for (const ReaderCase &c : cases) {
        // Fresh sources for each case, so nothing carries over from the one before.
        platform::FakeAccessorySources sources;
        sources.setPowerSources(c.powerSources);
        sources.setPeripherals(c.peripherals);
        sources.setAudioDevices(c.audio);
        EXPECT_EQ(AccessoryBatteryReader::read(sources), c.batteries) << c.what;
    }
}

TEST(AccessoryBatteryReader, ReadsAListSourcesFields)
{
    const std::optional<AccessoryBatteryReader::ListReading> reading = AccessoryBatteryReader::listReading(
        powerSource(u"Buds"_s, 50, {{u"Part Identifier"_s, u"Case"_s}, {u"Is Charging"_s, true}, {u"Accessory Category"_s, u"Headset"_s},
                                    {u"Transport Type"_s, u"bluetooth"_s}}));
    // The transport is matched without regard to case, so "bluetooth" makes the last field true.
    EXPECT_EQ(reading, (AccessoryBatteryReader::ListReading{u"Buds"_s, AccessoryBatteryReader::ListReading::Part::chargingCase, 50, true,
                                                            u"Headset"_s, true}));
    // Only plain "Bluetooth" counts here, and a missing transport is not Bluetooth.
    EXPECT_FALSE(AccessoryBatteryReader::listReading(powerSource(u"Buds"_s, 50, {{u"Transport Type"_s, u"Bluetooth LE"_s}}))->isBluetooth);
    EXPECT_FALSE(AccessoryBatteryReader::listReading(powerSource(u"Buds"_s, 50))->isBluetooth);
    // The number 1 is not taken for a boolean, so the device counts as not charging.
    EXPECT_EQ(AccessoryBatteryReader::listReading(powerSource(u"Buds"_s, 50, {{u"Is Charging"_s, 1}}))->isCharging, false);
}
