/*
 * Tests how connected devices are put together from audio routes, peripherals and battery
 * readings. The first tests take the steps one by one: reading a power source, normalising an
 * address, identifying a peripheral and working out a kind. The merge is then tested on prepared
 * values, and at last the whole path runs from fake sources to the finished list. Many cases turn
 * on values of an unexpected type, which may be ignored or may rule out the entry, depending on
 * the key.
 */
#include "kit/widgets/devices/ConnectedDeviceSources.h"

#include "platform/fake/FakeAccessorySources.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using kit::ConnectedDevice;
using kit::ConnectedDeviceKind;
using kit::ConnectedDeviceSources;
using Part = ConnectedDevice::Part;
using Reading = ConnectedDeviceSources::BatteryReading;
using Kind = ConnectedDeviceKind;

namespace {

// A complete, valid power source; extras replace its keys, so each case departs from it in just
// the keys it names.
QVariantMap source(QVariantMap extra = {})
{
    QVariantMap description{{u"Type"_s, u"Accessory Source"_s}, {u"Name"_s, u"Buds"_s}, {u"Current Capacity"_s, 50}};
    for (auto value = extra.begin(); value != extra.end(); ++value)
        description.insert(value.key(), value.value());
    return description;
}

// A reading that isn't charging and is marked as Bluetooth, which in a merge needs a known device
// of the same name.
Reading bluetoothReading(const QString &name, Part part, int percent)
{
    return {.name = name, .part = part, .level = {percent, false}, .isBluetooth = true};
}

} // namespace

TEST(ConnectedDeviceSources, ReadsAPowerSourceByItsKeys)
{
    // The percentage multiplies the current capacity by 100, which this value would overflow.
    const qint64 huge = std::numeric_limits<qint64>::max();
    const struct {
        const char *what;
        QVariantMap description;
        // The expected level, or empty if the source must give no reading. 50 of 200 gives 25, and
        // a full capacity of 0 gives 100. A full capacity given as text is ignored, so 7 stays 7,
        // but a current capacity that isn't an integer rules the source out. Likewise only a
        // boolean false counts as not present; the number 0 does not.
        std::optional<int> percent;
    } cases[] = {
        {"current over full", source({{u"Current Capacity"_s, 50}, {u"Max Capacity"_s, 200}}), 25},
        {"no full capacity", source({{u"Current Capacity"_s, 73}}), 73},
        {"full capacity zero", source({{u"Current Capacity"_s, 7}, {u"Max Capacity"_s, 0}}), 100},
        {"full capacity of another type", source({{u"Current Capacity"_s, 7}, {u"Max Capacity"_s, u"10"_s}}), 7},
        {"negative current", source({{u"Current Capacity"_s, -5}}), 0},
        {"current that overflows times 100", source({{u"Current Capacity"_s, huge}}), 100},
        {"negative current that overflows", source({{u"Current Capacity"_s, -huge}}), 0},
        {"type with a trailing blank", source({{u"Type"_s, u"Accessory Source "_s}}), std::nullopt},
        {"not present", source({{u"Is Present"_s, false}}), std::nullopt},
        {"presence of another type", source({{u"Is Present"_s, 0}}), 50},
        {"blank name", source({{u"Name"_s, u" \t "_s}}), std::nullopt},
        {"current as text", source({{u"Current Capacity"_s, u"50"_s}}), std::nullopt},
        {"current as a fraction", source({{u"Current Capacity"_s, 50.0}}), std::nullopt},
    };
    for (const auto &[what, description, percent] : cases) {
        const std::optional<Reading> reading = ConnectedDeviceSources::reading(description);
        // A missing reading is compared as an empty level, so one table covers both outcomes.
        EXPECT_EQ(reading ? std::optional(reading->level.percent) : std::nullopt, percent) << what;
    }

    // All the keys at once: blanks around the name go, 76 is the vendor whose product id is kept,
    // and "bluetooth le" counts as Bluetooth in any case of letters.
    const std::optional<Reading> full = ConnectedDeviceSources::reading(
        source({{u"Name"_s, u"\t Studio Buds "_s}, {u"Part Identifier"_s, u"Case"_s}, {u"Vendor ID"_s, 76}, {u"Product ID"_s, 0x2011},
                {u"Is Charging"_s, true}, {u"Accessory Category"_s, u"Headphones"_s}, {u"Transport Type"_s, u"bluetooth le"_s}}));
    EXPECT_EQ(full, (Reading{.name = u"Studio Buds"_s, .part = Part::chargingCase, .level = {50, true}, .category = u"Headphones"_s,
                             .appleProductID = 0x2011, .isBluetooth = true}));
    // Another vendor's product id is not kept; another transport is not Bluetooth; none is.
    const std::optional<Reading> usb =
        ConnectedDeviceSources::reading(source({{u"Vendor ID"_s, 0x46D}, {u"Product ID"_s, 0x2011}, {u"Transport Type"_s, u"USB"_s}}));
    // The checks below look inside the reading, so the test must end here if there is none.
    ASSERT_TRUE(usb);
    EXPECT_EQ(usb->appleProductID, std::nullopt);
    EXPECT_FALSE(usb->isBluetooth);
    // Without a part identifier the level belongs to the device as a whole.
    EXPECT_EQ(usb->part, Part::main);
    EXPECT_TRUE(ConnectedDeviceSources::reading(source())->isBluetooth);
}

TEST(ConnectedDeviceSources, NormalisesHardwareAddresses)
{
    // An address needs six groups of two hexadecimal digits, split by colons or hyphens, and comes
    // out in capitals with colons. Anything after the sixth group is dropped. An empty group makes
    // the address invalid: skipping it in "aa::bb:cc:dd:ee:ff" would leave six good groups and a
    // false match. Digits of other scripts are refused too.
    const struct {
        QString text;
        std::optional<QString> address;
    } cases[] = {
        {u"aa-bb-cc-dd-ee-0f"_s, u"AA:BB:CC:DD:EE:0F"_s},
        {u"AA:BB:CC:DD:EE:FF:extra"_s, u"AA:BB:CC:DD:EE:FF"_s},
        {u"aa:bb:cc:dd:ee"_s, std::nullopt},
        {u"aa:bb:ccc:dd:ee:ff"_s, std::nullopt},
        {u"aa:bb:cc:dd:ee:fg"_s, std::nullopt},
        {u"aa::bb:cc:dd:ee:ff"_s, std::nullopt},
        {u"١١:bb:cc:dd:ee:ff"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto &[text, address] : cases)
        EXPECT_EQ(ConnectedDeviceSources::normalizedAddress(text), address) << text.toStdString();
}

TEST(ConnectedDeviceSources, ReadsAPeripheralsIdentityAndLevel)
{
    // The id is the address if it is valid, else the serial number with "serial:", else the
    // lower-case name with "name:". So "nowhere" as an address falls back to "serial:S1", and "My
    // Pad" alone becomes "name:my pad".
    const struct {
        QVariantMap properties;
        // Empty for a built-in device and for one whose name is missing or blank, even if it has
        // an address. A level of 140 becomes 100, while one given as text leaves the device in the
        // list without a level.
        std::optional<ConnectedDeviceSources::Peripheral> peripheral;
    } cases[] = {
        {{{u"Product"_s, u" Desk Mouse "_s}, {u"DeviceAddress"_s, u"aa-bb-cc-dd-ee-ff"_s}, {u"SerialNumber"_s, u"S1"_s}, {u"BatteryPercent"_s, 140}},
         ConnectedDeviceSources::Peripheral{u"AA:BB:CC:DD:EE:FF"_s, u"Desk Mouse"_s, 100}},
        {{{u"Product"_s, u"Pad"_s}, {u"DeviceAddress"_s, u"nowhere"_s}, {u"SerialNumber"_s, u"S1"_s}},
         ConnectedDeviceSources::Peripheral{u"serial:S1"_s, u"Pad"_s, std::nullopt}},
        {{{u"Product"_s, u"My Pad"_s}, {u"BatteryPercent"_s, u"50"_s}}, ConnectedDeviceSources::Peripheral{u"name:my pad"_s, u"My Pad"_s, std::nullopt}},
        {{{u"Product"_s, u"Internal Keyboard"_s}, {u"Built-In"_s, true}}, std::nullopt},
        {{{u"Product"_s, u"  "_s}}, std::nullopt},
        {{{u"DeviceAddress"_s, u"aa-bb-cc-dd-ee-ff"_s}}, std::nullopt},
    };
    for (const auto &[properties, peripheral] : cases)
        EXPECT_EQ(ConnectedDeviceSources::peripheral(properties), peripheral) << properties.value(u"Product"_s).toString().toStdString();
}

TEST(ConnectedDeviceSources, WorksOutTheKind)
{
    // The order of the checks shows in the names that fit several kinds: "Powerbeats Pro" and
    // "Beats Studio Buds" have kinds of their own, and "Speaker Buds" are earbuds, not a speaker.
    const struct {
        QString name;
        std::optional<QString> category;
        // Tells the model when the name doesn't: 0x2014 makes a plain "Headset" AirPods Pro, and
        // 0x200F makes "Pods" AirPods.
        std::optional<qint64> productID;
        // Set when the device reported a left or right part; "Party" is taken for earbuds on this
        // alone.
        bool hasBuds;
        Kind kind;
    } cases[] = {
        {u"Anna's AIRPODS PRO"_s, {}, {}, false, Kind::airpodsPro},
        {u"Headset"_s, {}, 0x2014, false, Kind::airpodsPro},
        {u"AirPods Max"_s, {}, {}, false, Kind::airpodsMax},
        {u"AirPods 4"_s, {}, {}, false, Kind::airpods4},
        {u"AirPods (3rd generation)"_s, {}, {}, false, Kind::airpods3},
        {u"Pods"_s, {}, 0x200F, false, Kind::airpods},
        {u"Powerbeats Pro"_s, {}, {}, false, Kind::powerbeatsPro},
        {u"Beats Studio Buds"_s, {}, {}, false, Kind::studioBuds},
        {u"Beats Fit Pro"_s, {}, {}, false, Kind::fitPro},
        {u"Powerbeats"_s, {}, {}, false, Kind::powerbeats},
        {u"Beats Solo"_s, {}, {}, false, Kind::beatsHeadphones},
        {u"Speaker Buds"_s, {}, {}, false, Kind::earbuds},
        {u"Party"_s, {}, {}, true, Kind::earbuds},
        {u"Travel Keyboard"_s, {}, {}, false, Kind::keyboard},
        {u"Kitchen"_s, u"Speaker"_s, {}, false, Kind::speaker},
        {u"JBL Flip 5"_s, {}, {}, false, Kind::speaker},
        {u"WH-1000XM4"_s, {}, {}, false, Kind::headphones},
    };
    for (const auto &[name, category, productID, hasBuds, kind] : cases)
        EXPECT_EQ(ConnectedDeviceSources::kind(name, category, productID, hasBuds), kind) << name.toStdString();

    // Peripherals have a function of their own that sees neither product id nor buds. The name or
    // the category can settle the kind, and a device that matches nothing is an accessory.
    const struct {
        QString name;
        std::optional<QString> category;
        Kind kind;
    } peripherals[] = {
        {u"Xbox Wireless Controller"_s, {}, Kind::gameController}, {u"Pad"_s, u"gamepad"_s, Kind::gameController},
        {u"Magic Mouse"_s, {}, Kind::magicMouse},                   {u"MX Mouse"_s, {}, Kind::mouse},
        {u"Thing"_s, u"Trackpad"_s, Kind::trackpad},               {u"Thing"_s, {}, Kind::accessory},
    };
    for (const auto &[name, category, kind] : peripherals)
        EXPECT_EQ(ConnectedDeviceSources::peripheralKind(name, category), kind) << name.toStdString();
}

TEST(ConnectedDeviceSources, MergesTheThreeSourcesIntoSortedDevices)
{
    // The two speakers differ only in the case of their names and have no address, so they must
    // become one device, named as the first one spells it.
    const std::vector<ConnectedDeviceSources::AudioRoute> routes{{u"Anna's Buds"_s, u"AA:BB:CC:DD:EE:01"_s}, {u"Speaker"_s, {}}, {u"speaker"_s, {}}};
    // The last entry has the address of the first route, so it must add neither a second device
    // nor its own name. Its level of 10 isn't used either, since a reading supplies one.
    const std::vector<ConnectedDeviceSources::Peripheral> peripherals{
        {u"AA:BB:CC:DD:EE:02"_s, u"Mouse 10"_s, 55},
        {u"AA:BB:CC:DD:EE:03"_s, u"Mouse 2"_s, 90},
        {u"AA:BB:CC:DD:EE:01"_s, u"Same address"_s, 10},
    };
    // Readings find their device by name without regard to case, and the first reading of a part
    // wins, so the left bud gets 40 and not 99. "Mouse 2" takes 30 from its reading in place of
    // the peripheral's 90. "Dock Pad" isn't on Bluetooth and so makes a device of its own, with
    // both its parts, while the Bluetooth reading "Unconfirmed" matches nothing and is dropped.
    const std::vector<Reading> readings{
        bluetoothReading(u"ANNA'S BUDS"_s, Part::left, 40),
        bluetoothReading(u"anna's buds"_s, Part::left, 99),
        {.name = u"Mouse 2"_s, .part = Part::main, .level = {30, true}, .isBluetooth = true},
        {.name = u"Dock Pad"_s, .part = Part::main, .level = {70, false}, .category = u"Keyboard"_s, .isBluetooth = false},
        {.name = u"dock pad"_s, .part = Part::chargingCase, .level = {20, false}, .isBluetooth = false},
        bluetoothReading(u"Unconfirmed"_s, Part::main, 10),
    };
    const std::vector<ConnectedDevice> devices = ConnectedDeviceSources::merge(routes, peripherals, readings);
    // Sorted by name with numbers by value, so "Mouse 2" precedes "Mouse 10". The latter keeps its
    // peripheral's 55, having no reading, and the speaker stays in the list without any level.
    const std::vector<ConnectedDevice> expected{
        {u"AA:BB:CC:DD:EE:01"_s, u"Anna's Buds"_s, Kind::earbuds, {{Part::left, {40, false}}}},
        {u"name:dock pad"_s, u"Dock Pad"_s, Kind::keyboard, {{Part::main, {70, false}}, {Part::chargingCase, {20, false}}}},
        {u"AA:BB:CC:DD:EE:03"_s, u"Mouse 2"_s, Kind::mouse, {{Part::main, {30, true}}}},
        {u"AA:BB:CC:DD:EE:02"_s, u"Mouse 10"_s, Kind::mouse, {{Part::main, {55, false}}}},
        {u"name:speaker"_s, u"Speaker"_s, Kind::speaker, {}},
    };
    EXPECT_EQ(devices, expected);
}

TEST(ConnectedDeviceSources, ReadsThroughTheSourcesWithoutDuplicates)
{
    platform::FakeAccessorySources sources;
    // Routes with an address are the same if it matches after normalising, so "Buds again" goes.
    // Those without one are compared by exact name here, so "Room" and "room" both stay until the
    // merge joins them.
    sources.setAudioDevices({{u"Buds"_s, u"aa-bb-cc-dd-ee-01"_s}, {u"Buds again"_s, u"AA:BB:CC:DD:EE:01"_s}, {u"Room"_s, {}}, {u"Room"_s, {}},
                             {u"room"_s, {}}, {QString(), {}}});
    // The shared serial number gives both entries the id "serial:1", so one remains.
    sources.setPeripherals({{{u"Product"_s, u"Pad"_s}, {u"SerialNumber"_s, u"1"_s}}, {{u"Product"_s, u"Pad 2"_s}, {u"SerialNumber"_s, u"1"_s}}});
    // The second source isn't of the accessory type and must leave no trace in the result.
    sources.setPowerSources({source({{u"Name"_s, u"Cable Mouse"_s}, {u"Transport Type"_s, u"USB"_s}}), {{u"Type"_s, u"Battery"_s}}});

    EXPECT_EQ(ConnectedDeviceSources::audioRoutes(sources),
              (std::vector<ConnectedDeviceSources::AudioRoute>{{u"Buds"_s, u"AA:BB:CC:DD:EE:01"_s}, {u"Room"_s, {}}, {u"room"_s, {}}}));
    EXPECT_EQ(ConnectedDeviceSources::peripherals(sources).size(), 1u);
    const std::vector<ConnectedDevice> devices = ConnectedDeviceSources::read(sources);
    // Buds, Cable Mouse, Pad and one Room, in that order. The test ends here on any other count,
    // because the next lines index the list.
    ASSERT_EQ(devices.size(), 4u);
    // The USB source matches no route or peripheral, so its id comes from its lower-case name.
    EXPECT_EQ(devices[1].id, u"name:cable mouse"_s);
    EXPECT_EQ(devices[1].kind, Kind::mouse);
}
