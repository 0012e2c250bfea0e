/*
 * Checks temperature reading from a generated hwmon tree. open lists the sensors below a root, and
 * read then fetches the current values of those whose names begin with a given prefix. A sensor is
 * named by its label, or else by its chip and number, and one without a usable value is left out
 * of the readings.
 */
#include "kit/widgets/sensors/HIDTemperatureSensors.h"

#include "tests/kit/widgets/sensors/HwmonFixture.h"

#include <gtest/gtest.h>

using kit::HIDTemperatureSensors;
using kit::NamedTemperature;
using namespace Qt::StringLiterals;

TEST(HIDTemperatureSensorsTest, SelectsByCaseSensitivePrefix)
{
    HwmonFixture system;
    // Inputs are in millidegrees, so 41000 reads as 41.0. The fourth sensor has a label but gives
    // no value.
    system.addChip(0, "macsmc", {{"temp1_input", "41000"}, {"temp1_label", "PMU tdie1"},
                                 {"temp2_input", "43000"}, {"temp2_label", "PMU2 tdie"},
                                 {"temp3_input", "44000"}, {"temp3_label", "pmu tdie2"},
                                 {"temp4_input", "-"}, {"temp4_label", "PMU tdie9"}});
    system.addChip(1, "nvme", {{"temp1_input", "39850"}});
    const auto sensors = HIDTemperatureSensors::open(system.root());
    ASSERT_TRUE(sensors);
    // PMU tdie9 is listed although it has no value now; only read leaves it out.
    EXPECT_EQ(sensors->names(), (QStringList{u"PMU tdie1"_s, u"PMU2 tdie"_s, u"pmu tdie2"_s, u"PMU tdie9"_s, u"nvme 1"_s}));
    // PMU2 tdie differs before the prefix ends and pmu tdie2 differs in case, so one match with a
    // value remains.
    EXPECT_EQ(sensors->read({u"PMU tdie"_s}), (QList<NamedTemperature>{{u"PMU tdie1"_s, 41.0}}));
    // No prefixes: every sensor that gives a value now.
    EXPECT_EQ(sensors->read({}), (QList<NamedTemperature>{{u"PMU tdie1"_s, 41.0}, {u"PMU2 tdie"_s, 43.0},
                                                          {u"pmu tdie2"_s, 44.0}, {u"nvme 1"_s, 39.85}}));
}

TEST(HIDTemperatureSensorsTest, BadAttributesGiveAbsentValues)
{
    HwmonFixture system;
    // An empty input, a lone dash and a number with trailing text give no reading, so only sensors
    // 2 and 5 remain.
    const QString chip = system.addChip(
        3, "odd", {{"temp1_input", ""}, {"temp2_input", "1099511627776"}, {"temp3_input", "-"}, {"temp4_input", "12x"},
                   {"temp5_input", "30000"}, {"temp5_label", QByteArray(1 << 20, 'L')}});
    const auto sensors = HIDTemperatureSensors::open(system.root());
    ASSERT_TRUE(sensors);
    // A label of a megabyte is no label; 2^40 millidegrees is a number, left to plausibility.
    EXPECT_EQ(sensors->read({}), (QList<NamedTemperature>{{u"odd 2"_s, 1099511627.776}, {u"odd 5"_s, 30.0}}));
    // The chip vanishes between listing and reading.
    QDir(chip).removeRecursively();
    EXPECT_TRUE(sensors->read({}).isEmpty());
    // A root that does not exist gives no object at all, whereas sensors that vanish after listing
    // just give no readings.
    EXPECT_EQ(HIDTemperatureSensors::open(system.root() + u"/nowhere"_s), nullptr);
}

TEST(HIDTemperatureSensorsTest, TenThousandSensors)
{
    HwmonFixture system;
    const QString chip = system.addChip(0, "many", {});
    for (int i = 1; i <= 10000; ++i)
        HwmonFixture::write(chip + u"/temp%1_input"_s.arg(i), QByteArray::number(20000 + i));
    const auto sensors = HIDTemperatureSensors::open(system.root());
    ASSERT_TRUE(sensors);
    const QList<NamedTemperature> all = sensors->read({});
    ASSERT_EQ(all.size(), 10000);
    EXPECT_EQ(all.first(), (NamedTemperature{u"many 1"_s, 20.001}));
    // Sensors come in order of their number: sorted as text, many 9999 would be last.
    EXPECT_EQ(all.last(), (NamedTemperature{u"many 10000"_s, 30.0}));
}
