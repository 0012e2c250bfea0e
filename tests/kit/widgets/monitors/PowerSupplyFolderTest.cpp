/*
 * Checks the reading of a battery status from a folder of power supplies, one subfolder to a
 * supply and one small text file to a value. Each test writes such a tree, calls
 * MacBatteryStatus::read() on it and compares the result. Between them they cover the summing of
 * several batteries, the two sources of a time estimate, adapters and their watts, and files that
 * are absent or hold nonsense. Energy, power, voltage and current are written in millionths of
 * their units.
 */
#include "kit/widgets/monitors/PowerSupplyFolder.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace {

using kit::MacBatteryStatus;
using Files = std::map<QString, QByteArray>;

// Writes one supply folder of a fixture tree.
void supply(const QString &root, const QString &name, const Files &files)
{
    // The newline after the value is there as the kernel writes it, so the reader has to cope with
    // it. A failed assertion leaves this helper only; the calling test goes on.
    for (const auto &[file, value] : files)
        ASSERT_TRUE(testenv::writeFile(root + u'/' + name + u'/' + file, value + '\n'));
}

MacBatteryStatus statusOf(const QString &root)
{
    return MacBatteryStatus::read(root);
}

} // namespace

TEST(PowerSupplyFolder, TwoChargingBatteriesAreSummed)
{
    const QString root = testenv::freshFolder(u"supplies"_s);
    supply(root, u"AC"_s, {{u"type"_s, "Mains"}, {u"online"_s, "1"}});
    supply(root, u"BAT0"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Charging"}, {u"energy_now"_s, "30000000"},
                             {u"energy_full"_s, "50000000"}, {u"power_now"_s, "10000000"}});
    supply(root, u"BAT1"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Charging"}, {u"energy_now"_s, "10000000"},
                             {u"energy_full"_s, "50000000"}, {u"power_now"_s, "10000000"}});
    // A mouse's battery and an absent one do not count.
    supply(root, u"hidpp_battery_0"_s, {{u"type"_s, "Battery"}, {u"scope"_s, "Device"}, {u"capacity"_s, "5"}});
    supply(root, u"BAT2"_s, {{u"type"_s, "Battery"}, {u"present"_s, "0"}, {u"energy_now"_s, "1"}});
    const MacBatteryStatus status = statusOf(root);
    EXPECT_TRUE(status.hasBattery);
    // 30 and 10 Wh of twice 50 Wh make 40 of 100. Averaging the two percentages would give the
    // same here, but the minutes below need the summed energy and power.
    EXPECT_EQ(status.percent, 40);
    EXPECT_TRUE(status.isCharging);
    EXPECT_TRUE(status.isPluggedIn);
    // 60 Wh to go at 20 W: three hours.
    EXPECT_EQ(status.minutesToFull, 180);
    EXPECT_FALSE(status.isEstimating);
}

TEST(PowerSupplyFolder, DischargingWithTheKernelsEstimate)
{
    const QString root = testenv::freshFolder(u"supplies"_s);
    supply(root, u"AC"_s, {{u"type"_s, "Mains"}, {u"online"_s, "0"}});
    // This battery reports charge instead of energy, and the share works alike: 1000 of 3000 is
    // 33%. The kernel's own estimate is in seconds, so 5700 becomes 95 minutes.
    supply(root, u"BAT0"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Discharging"}, {u"charge_now"_s, "1000"},
                             {u"charge_full"_s, "3000"}, {u"time_to_empty_now"_s, "5700"}});
    const MacBatteryStatus status = statusOf(root);
    EXPECT_FALSE(status.isPluggedIn);
    EXPECT_EQ(status.percent, 33);
    EXPECT_EQ(status.minutesToEmpty, 95);
    // 33% is above the low limit, so the tone is the ordinary one.
    EXPECT_EQ(status.tone(), MacBatteryStatus::Tone::battery);
}

TEST(PowerSupplyFolder, AUsbPowerDeliveryAdapterAndHolding)
{
    // Adapter folders as the kernel's drivers write them; only Power Delivery tells its watts.
    const struct {
        const char *name;
        Files files;
        // Volts times amperes: 20 V at 3.25 A is 65 W, and 11 V at 3 A is 33 W. In usb_type the
        // entry in brackets is the one in use, so a port that lists PD but has [C] selected gives
        // no watts.
        std::optional<int> watts;
    } cases[] = {
        {"olderKernelsType", {{u"type"_s, "USB_PD"}, {u"online"_s, "1"}, {u"voltage_max"_s, "20000000"},
                              {u"current_max"_s, "3250000"}}, 65},
        {"ucsi", {{u"type"_s, "USB"}, {u"usb_type"_s, "C [PD] PD_PPS"}, {u"online"_s, "1"}, {u"scope"_s, "Unknown"},
                  {u"voltage_min"_s, "5000000"}, {u"voltage_now"_s, "20000000"}, {u"voltage_max"_s, "20000000"},
                  {u"current_now"_s, "3250000"}, {u"current_max"_s, "3250000"}}, 65},
        {"tcpmProgrammable", {{u"type"_s, "USB"}, {u"usb_type"_s, "C PD [PD_PPS]"}, {u"online"_s, "1"},
                              {u"voltage_max"_s, "11000000"}, {u"current_max"_s, "3000000"}}, 33},
        {"typeCWithoutDelivery", {{u"type"_s, "USB"}, {u"usb_type"_s, "[C] PD PD_PPS"}, {u"online"_s, "1"},
                                  {u"voltage_max"_s, "5000000"}, {u"current_max"_s, "3000000"}}, std::nullopt},
        {"chargingPort", {{u"type"_s, "USB"}, {u"usb_type"_s, "Unknown SDP CDP [DCP]"}, {u"online"_s, "1"},
                          {u"voltage_max"_s, "5000000"}, {u"current_max"_s, "1500000"}}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = testenv::freshFolder(u"supplies"_s);
        supply(root, u"ucsi-source-psy-USBC000:001"_s, c.files);
        // Only a capacity file is given, so the 80% is taken from it directly. Not charging while
        // the adapter is online is what makes the battery count as holding.
        supply(root, u"BAT0"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Not charging"}, {u"capacity"_s, "80"}});
        const MacBatteryStatus status = statusOf(root);
        EXPECT_TRUE(status.isPluggedIn);
        EXPECT_EQ(status.adapterWatts, c.watts);
        EXPECT_TRUE(status.isHolding());
        EXPECT_EQ(status.timeText(QLocale(QLocale::English)), u"Holding at 80%"_s);
    }
}

TEST(PowerSupplyFolder, MainsOnlyAndNoAdapterListed)
{
    const QString mains = testenv::freshFolder(u"supplies"_s);
    supply(mains, u"AC"_s, {{u"type"_s, "Mains"}, {u"online"_s, "1"}});
    const MacBatteryStatus desktop = statusOf(mains);
    EXPECT_FALSE(desktop.hasBattery);
    // Plugged in follows from the adapter alone and needs no battery.
    EXPECT_TRUE(desktop.isPluggedIn);
    EXPECT_EQ(desktop.stateText(), u"Power adapter"_s);

    // Without an adapter to ask, a battery that is not discharging counts as plugged in.
    const QString bare = testenv::freshFolder(u"supplies"_s);
    // The status decides that the battery is full; the percentage stays at the 97 that was read
    // and is not raised to 100.
    supply(bare, u"BAT0"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Full"}, {u"capacity"_s, "97"}});
    const MacBatteryStatus full = statusOf(bare);
    EXPECT_TRUE(full.isPluggedIn);
    EXPECT_TRUE(full.isFullyCharged);
    EXPECT_EQ(full.percent, 97);

    // A folder that does not exist reads as a machine without a battery, not as an error.
    EXPECT_FALSE(statusOf(testenv::home() + u"/no-such-folder"_s).hasBattery);
}

TEST(PowerSupplyFolder, BadValuesCountAsMissing)
{
    const QString root = testenv::freshFolder(u"supplies"_s);
    // The energy and charge figures are unusable, the charge because 1 followed by 20 zeros does
    // not fit in 64 bits. That leaves the capacity of 64 as this battery's one good value.
    supply(root, u"BAT0"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Discharging"}, {u"energy_now"_s, "N/A"},
                             {u"energy_full"_s, "-5"}, {u"charge_now"_s, "100000000000000000000"}, {u"capacity"_s, "64"},
                             {u"power_now"_s, "-7000000"}, {u"time_to_empty_now"_s, "garbage"}});
    // A present battery with no readable charge: it spoils the total, so the 64% of the other is
    // not shown as if it stood for both.
    supply(root, u"BAT1"_s, {{u"type"_s, "Battery"}, {u"status"_s, "Discharging"}, {u"capacity"_s, "N/A"}});
    const MacBatteryStatus status = statusOf(root);
    EXPECT_TRUE(status.hasBattery);
    EXPECT_FALSE(status.isPluggedIn);
    // Not every battery has a capacity: nothing is known of the charge.
    EXPECT_EQ(status.percent, 0);
    // With neither a usable time nor a usable power there is nothing to compute from, so the
    // status says that it is still estimating and gives no minutes.
    EXPECT_TRUE(status.isEstimating);
    EXPECT_EQ(status.minutesToEmpty, std::nullopt);
    EXPECT_EQ(kit::PowerSupplyFolder::number(root + u"/BAT0/charge_now"_s), std::nullopt);
}
