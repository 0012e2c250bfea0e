/*
 * Checks the battery status value: how raw readings are turned into it and how it is put into
 * words, symbols and tones. from() takes a Source and a low power flag, and works out the
 * percentage, the minutes and whether an estimate is still pending. make() takes finished figures,
 * which lets the text tests set up states directly through the onBattery() and pluggedIn()
 * helpers. The tables print the row index on failure, as many rows differ in one field only.
 */
#include "kit/widgets/monitors/MacBatteryStatus.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::MacBatteryStatus;
using Source = MacBatteryStatus::Source;
using Tone = MacBatteryStatus::Tone;

const QLocale english(QLocale::English, QLocale::UnitedStates);

Source battery(double current, double max)
{
    // Unplugged has to be said outright, because a Source counts as plugged in by default.
    return {.hasBattery = true, .currentCapacity = current, .maxCapacity = max, .isPluggedIn = false, .timeToEmpty = 90};
}

MacBatteryStatus onBattery(int percent, std::optional<int> minutes, bool lowPower = false)
{
    // The estimating flag stays false even when no minutes are given; the text must still read
    // "Calculating…" in that case.
    return MacBatteryStatus::make(true, percent, false, false, false, std::nullopt, minutes, false, lowPower, std::nullopt);
}

MacBatteryStatus pluggedIn(int percent, bool charging, bool full, std::optional<int> minutes = std::nullopt)
{
    // Having no minutes sets the estimating flag, also for a battery that is not charging, where
    // the holding text must win over it.
    return MacBatteryStatus::make(true, percent, charging, true, full, minutes, std::nullopt, !minutes, false, 65);
}

} // namespace

TEST(MacBatteryStatus, PercentOfTheCapacities)
{
    // The share is rounded to the nearest whole number and kept within 0 to 100: 2 of 3 is 66.7
    // and gives 67. A maximum of 0 gives 0 and is not divided by. 1e19 of 1 is far beyond an int,
    // so the limit has to be applied before the conversion, which would otherwise be undefined.
    const std::tuple<double, double, int> cases[] = {
        {57, 100, 57}, {1, 3, 33}, {2, 3, 67}, {1, 2, 50}, {5, 0, 0}, {120, 100, 100}, {-4, 100, 0}, {1e19, 1, 100},
    };
    for (const auto &[current, max, percent] : cases)
        EXPECT_EQ(MacBatteryStatus::from(battery(current, max), false).percent, percent) << current << " of " << max;
    EXPECT_EQ(MacBatteryStatus::make(true, -5, false, false, false, {}, {}, false, false, {}).percent, 0);
    MacBatteryStatus status = MacBatteryStatus::make(true, 130, false, false, false, {}, {}, false, false, {});
    EXPECT_EQ(status.percent, 100);
    // The limits belong to make(); the field is a plain one and keeps whatever is assigned to it
    // later.
    status.percent = 130;
    EXPECT_EQ(status.percent, 130);
}

TEST(MacBatteryStatus, PlugAndTimeRules)
{
    struct Case {
        Source source;
        bool full;
        std::optional<int> toFull, toEmpty;
        bool estimating;
        std::optional<int> watts;
    };
    // A time of -1 means that it is still being worked out and sets the estimating flag, whereas 0
    // gives neither minutes nor an estimate. Rows that do not mention isPluggedIn are on the
    // adapter. Once unplugged, the adapter's watts are dropped even if the source still reports
    // 60.
    const Case cases[] = {
        // Charging, still working out.
        {{.hasBattery = true, .currentCapacity = 42, .isCharging = true, .timeToFull = -1, .adapterWatts = 60}, false, {}, {}, true, 60},
        {{.hasBattery = true, .currentCapacity = 42, .isCharging = true, .timeToFull = 75}, false, 75, {}, false, {}},
        // Charging at 100 %: full, no minutes, the adapter still read.
        {{.hasBattery = true, .currentCapacity = 100, .isCharging = true, .timeToFull = 5, .adapterWatts = 96}, true, {}, {}, false, 96},
        {{.hasBattery = true, .currentCapacity = 80, .isCharged = true}, true, {}, {}, false, {}},
        // Not charging on the adapter: holding, no estimate.
        {{.hasBattery = true, .currentCapacity = 80}, false, {}, {}, false, {}},
        {{.hasBattery = true, .currentCapacity = 20, .isPluggedIn = false, .timeToEmpty = 95, .adapterWatts = 60}, false, {}, 95, false, {}},
        {{.hasBattery = true, .currentCapacity = 20, .isPluggedIn = false, .timeToEmpty = 0}, false, {}, {}, false, {}},
        {{.hasBattery = true, .currentCapacity = 20, .isPluggedIn = false, .timeToEmpty = -1}, false, {}, {}, true, {}},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        const MacBatteryStatus status = MacBatteryStatus::from(c.source, false);
        EXPECT_EQ(status.isFullyCharged, c.full) << i;
        EXPECT_EQ(status.minutesToFull, c.toFull) << i;
        EXPECT_EQ(status.minutesToEmpty, c.toEmpty) << i;
        EXPECT_EQ(status.isEstimating, c.estimating) << i;
        EXPECT_EQ(status.adapterWatts, c.watts) << i;
    }
    // An empty Source has no battery yet counts as plugged in, and the low power flag comes from
    // the second argument, not from the source.
    const MacBatteryStatus none = MacBatteryStatus::from(Source{}, true);
    EXPECT_FALSE(none.hasBattery);
    EXPECT_TRUE(none.isPluggedIn);
    EXPECT_TRUE(none.isLowPowerMode);
}

TEST(MacBatteryStatus, TextsSymbolsAndTones)
{
    struct Case {
        MacBatteryStatus status;
        QString state;
        QString symbol;
        Tone tone;
        QString detail;
        std::optional<QString> time;
        bool holding;
    };
    const MacBatteryStatus adapterOnly = MacBatteryStatus::make(false, 0, false, true, false, {}, {}, false, false, {});
    // The symbol shows the nearest quarter: 12% falls to 0 and 63% rises to 75, either side of
    // 12.5 and 62.5. The low tone covers 20% but not 21%, and low power mode takes precedence over
    // it at 5%. 95 minutes is 1:35 in the short form and 1h 35m in the long one, which leaves out
    // a part that is zero, except that 0 minutes still reads 0m.
    const Case cases[] = {
        {pluggedIn(80, false, false), u"Not charging"_s, u"powerplug.fill"_s, Tone::power, u"Not charging"_s, u"Holding at 80%"_s, true},
        {pluggedIn(42, true, false), u"Charging"_s, u"battery.100percent.bolt"_s, Tone::power, u"Calculating…"_s,
         u"Working out time to full…"_s, false},
        {pluggedIn(42, true, false, 95), u"Charging"_s, u"battery.100percent.bolt"_s, Tone::power, u"Full in 1:35"_s,
         u"Full in 1h 35m"_s, false},
        {pluggedIn(100, true, true), u"Charged"_s, u"battery.100percent.bolt"_s, Tone::power, u"Charged"_s, std::nullopt, false},
        {onBattery(20, 95), u"Low battery"_s, u"battery.25percent"_s, Tone::low, u"1:35 left"_s, u"1h 35m left"_s, false},
        {onBattery(21, 60), u"On battery"_s, u"battery.25percent"_s, Tone::battery, u"1:00 left"_s, u"1h left"_s, false},
        {onBattery(90, 5), u"On battery"_s, u"battery.100percent"_s, Tone::battery, u"0:05 left"_s, u"5m left"_s, false},
        {onBattery(5, 0, true), u"Low Power Mode"_s, u"battery.0percent"_s, Tone::lowPower, u"0:00 left"_s, u"0m left"_s, false},
        {onBattery(50, std::nullopt), u"On battery"_s, u"battery.50percent"_s, Tone::battery, u"Calculating…"_s,
         u"Working out time left…"_s, false},
        {onBattery(63, 1), u"On battery"_s, u"battery.75percent"_s, Tone::battery, u"0:01 left"_s, u"1m left"_s, false},
        {onBattery(12, 1), u"Low battery"_s, u"battery.0percent"_s, Tone::low, u"0:01 left"_s, u"1m left"_s, false},
        {adapterOnly, u"Power adapter"_s, u"powerplug.fill"_s, Tone::power, QString(), std::nullopt, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(c.status.stateText(), c.state) << i;
        EXPECT_EQ(c.status.symbolName(), c.symbol) << i;
        EXPECT_EQ(c.status.tone(), c.tone) << i;
        EXPECT_EQ(c.status.detailText(english), c.detail) << i;
        // No value, as opposed to an empty text, is expected where there is no time to tell: when
        // charged or without a battery.
        EXPECT_EQ(c.status.timeText(english), c.time) << i;
        EXPECT_EQ(c.status.isHolding(), c.holding) << i;
    }
    EXPECT_EQ(adapterOnly.summary(), u"On power adapter"_s);
    EXPECT_EQ(onBattery(21, 60).summary(), u"Battery 21%, On battery"_s);
    EXPECT_EQ(onBattery(21, 60).minutesLeft(), 60);
    // A battery on hold runs towards neither full nor empty, so there are no minutes; otherwise
    // the figure is the time to full or to empty, whichever applies.
    EXPECT_EQ(pluggedIn(80, false, false).minutesLeft(), std::nullopt);
    EXPECT_EQ(pluggedIn(42, true, false, 95).minutesLeft(), 95);
}
