/*
 * Checks the small value rules between a raw number and what is shown: which fan readings are
 * believable, how temperatures are averaged, graded and placed on a gauge, and how long a lost
 * value is kept. Most cases sit right on a limit or just past it, so a changed comparison shows up
 * at once. Time is passed in as a Date, so the hold is tested without waiting. The last test
 * covers the reading that gathers the values by part.
 */
#include "kit/widgets/sensors/MacFanReading.h"
#include "kit/widgets/sensors/MacSensorHold.h"
#include "kit/widgets/sensors/MacSensorMath.h"
#include "kit/widgets/sensors/MacSensorsReading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kit::Date;
using kit::MacFanReading;
using kit::MacSensorPart;
using kit::MacTemperatureLevel;
namespace MacSensorMath = kit::MacSensorMath;

namespace {
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(MacSensorValuesTest, FanPlausibilityAndShare)
{
    using Speed = std::optional<double>;
    // A maximum must lie from 500 to 12000, both included, and the speed may exceed it by a
    // quarter: 6000 * 1.25 = 7500 passes and 7501 does not. The share is speed over maximum, cut
    // off at 1, and the minimum plays no part in it: 3000 / 6000 is 0.5 even with a minimum of
    // 1200. An untold minimum counts as 0, but one that is told and wrong rejects the fan.
    const struct {
        const char *what;
        Speed rpm, minimum, maximum;
        std::optional<double> share; // absent: no reading
    } rows[] = {
        {"stopped, minimum untold", 0, std::nullopt, 6000, 0},
        {"half", 3000, 1200, 6000, 0.5},
        {"a quarter above the maximum", 7500, 0, 6000, 1},
        {"beyond a quarter above", 7501, 0, 6000, std::nullopt},
        {"maximum too low", 300, 0, 499, std::nullopt},
        {"maximum 500", 300, 0, 500, 0.6},
        {"maximum too high", 3000, 0, 12001, std::nullopt},
        {"maximum 12000", 3000, 0, 12000, 0.25},
        {"no maximum", 3000, 0, std::nullopt, std::nullopt},
        {"no speed", std::nullopt, 0, 6000, std::nullopt},
        {"speed not finite", nan, 0, 6000, std::nullopt},
        {"maximum not finite", 3000, 0, inf, std::nullopt},
        {"negative speed", -1, 0, 6000, std::nullopt},
        {"negative minimum", 3000, -1, 6000, std::nullopt},
        {"minimum not finite", 3000, nan, 6000, std::nullopt},
        {"minimum equals maximum", 3000, 6000, 6000, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const std::optional<MacFanReading> fan = MacFanReading::make(2, row.rpm, row.minimum, row.maximum);
        // Must stay fatal: the share of the row is dereferenced below on the strength of this
        // match.
        ASSERT_EQ(fan.has_value(), row.share.has_value());
        if (fan) {
            EXPECT_EQ(fan->index, 2);
            EXPECT_EQ(fan->minimum, row.minimum.value_or(0));
            EXPECT_DOUBLE_EQ(fan->share(), *row.share);
        }
    }
    EXPECT_TRUE(MacFanReading::make(0, 0, std::nullopt, 6000)->isStopped());
    EXPECT_FALSE(MacFanReading::make(0, 1, std::nullopt, 6000)->isStopped());
}

TEST(MacSensorValuesTest, PlausibleMean)
{
    const kit::MacSensorRange range = kit::plausibleRange(MacSensorPart::cpu);
    // 200 is dropped before averaging, so the result is (40 + 50) / 2 and not a mean pulled up by
    // a bad sensor.
    EXPECT_EQ(MacSensorMath::plausibleMean({40, 200, 50}, range), 45);
    EXPECT_EQ(MacSensorMath::plausibleMean({200}, range), std::nullopt);
    EXPECT_EQ(MacSensorMath::plausibleMean({}, range), std::nullopt);
    // Both values take part, (10 + 125) / 2 = 67.5, so the processor range includes them.
    EXPECT_EQ(MacSensorMath::plausibleMean({10, 125}, range), 67.5);
    EXPECT_EQ(MacSensorMath::plausibleMean({nan, inf, 30}, range), 30);
    // The battery has its own range, and both 0.5 and 76 fall outside it. With nothing left the
    // result is absent, not 0.
    EXPECT_EQ(MacSensorMath::plausibleMean({0.5, 76}, kit::plausibleRange(MacSensorPart::battery)), std::nullopt);
}

TEST(MacSensorValuesTest, LevelsAndGauge)
{
    // Processor, graphics and system on a chip run from 20 to 105 degrees on the gauge: 62.5 gives
    // 42.5 / 85 = 0.5. The battery runs from 10 to 50: 30 gives 20 / 40 = 0.5. Values beyond
    // either end are cut to 0 or 1, and NaN counts as normal at 0. A level starts exactly at its
    // limit, so 100 is hot and 99.9 still warm.
    const struct {
        MacSensorPart part;
        double celsius;
        MacTemperatureLevel level;
        double fraction;
    } rows[] = {
        {MacSensorPart::cpu, 100, MacTemperatureLevel::hot, 80.0 / 85},
        {MacSensorPart::gpu, 99.9, MacTemperatureLevel::warm, 79.9 / 85},
        {MacSensorPart::soc, 90, MacTemperatureLevel::warm, 70.0 / 85},
        {MacSensorPart::cpu, 62.5, MacTemperatureLevel::normal, 0.5},
        {MacSensorPart::cpu, 15, MacTemperatureLevel::normal, 0},
        {MacSensorPart::cpu, 130, MacTemperatureLevel::hot, 1},
        {MacSensorPart::cpu, nan, MacTemperatureLevel::normal, 0},
        {MacSensorPart::battery, 45, MacTemperatureLevel::hot, 35.0 / 40},
        {MacSensorPart::battery, 44.9, MacTemperatureLevel::warm, 34.9 / 40},
        {MacSensorPart::battery, 39.9, MacTemperatureLevel::normal, 29.9 / 40},
        {MacSensorPart::battery, 30, MacTemperatureLevel::normal, 0.5},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(kit::enumName(row.part).toStdString() + " " + std::to_string(row.celsius));
        EXPECT_EQ(MacSensorMath::level(row.part, row.celsius), row.level);
        EXPECT_DOUBLE_EQ(MacSensorMath::gaugeFraction(row.part, row.celsius), row.fraction);
    }
}

TEST(MacSensorValuesTest, HoldBridgesTenSeconds)
{
    // The ten seconds count from the last real value and include the tenth. Answering 50 at 5 s
    // does not renew the hold, or 10.1 s would still give 50.
    kit::MacSensorHold hold(10);
    EXPECT_EQ(hold.update(50, Date{0}), 50);
    EXPECT_EQ(hold.update(std::nullopt, Date{5}), 50);
    EXPECT_EQ(hold.update(std::nullopt, Date{10}), 50);
    EXPECT_EQ(hold.update(std::nullopt, Date{10.1}), std::nullopt);
    // The expired value is really forgotten. A new one starts a fresh window, so 60 seen at 11
    // still holds at 21.
    EXPECT_EQ(hold.last, std::nullopt);
    EXPECT_EQ(hold.update(std::nullopt, Date{10.2}), std::nullopt);
    EXPECT_EQ(hold.update(60, Date{11}), 60);
    EXPECT_EQ(hold.update(std::nullopt, Date{21}), 60);
}

TEST(MacSensorValuesTest, ReadingByPart)
{
    kit::MacSensorsReading reading;
    EXPECT_FALSE(reading.hasProcessorTemperature());
    // The system on a chip alone is enough to count as a processor temperature.
    reading[MacSensorPart::soc] = 44;
    EXPECT_TRUE(reading.hasProcessorTemperature());
    reading[MacSensorPart::battery] = 30;
    EXPECT_EQ(reading.soc, 44);
    EXPECT_EQ(reading.battery, 30);
    // Reading through a const object uses the const form of the index operator, which must find
    // the same fields.
    EXPECT_EQ(std::as_const(reading)[MacSensorPart::gpu], std::nullopt);
    EXPECT_EQ(kit::enumFromName<MacTemperatureLevel>(u"warm"), MacTemperatureLevel::warm);
}
