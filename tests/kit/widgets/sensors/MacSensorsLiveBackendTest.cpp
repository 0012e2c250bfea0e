/*
 * Runs the live backend, mostly through a real reader, against hwmon trees written to a temporary
 * folder. The fixture creates the chip files, the backend turns labels and inputs into keys, names
 * and degrees, and the reader picks a source for each part. Chips have to be added before the
 * first question, because the backend opens the tree once and looks again only after a reset. The
 * last test leaves the fixture and reads the machine it runs on.
 */
#include "kit/widgets/sensors/MacSensorsLiveBackend.h"

#include "kit/widgets/sensors/MacSensorsReader.h"
#include "tests/kit/widgets/sensors/HwmonFixture.h"

#include <gtest/gtest.h>

using kit::MacChip;
using kit::MacFanReading;
using kit::MacSensorPart;
using kit::MacSensorSource;
using kit::MacSensorsLiveBackend;
using kit::MacSensorsReader;
using namespace Qt::StringLiterals;

namespace {

// The backend gets just the path of the tree, and the fixture deletes that tree when it is
// destroyed. It must therefore outlive the reader.
MacSensorsReader readerOn(const HwmonFixture &system, MacChip chip)
{
    return MacSensorsReader(chip, std::make_unique<MacSensorsLiveBackend>(system.root()));
}

} // namespace

TEST(MacSensorsLiveBackendTest, CoretempGivesTheProcessorThroughItsPackage)
{
    HwmonFixture system;
    system.addCoretemp(0);
    // No line end here, unlike in addCoretemp, so parsing must cope with both forms. The
    // "Composite" label belongs to no part and must not leak into one.
    system.addChip(1, "nvme", {{"temp1_input", "39850"}, {"temp1_label", "Composite"}});
    system.addChip(2, "amdgpu", {{"temp1_input", "51000"}, {"temp1_label", "edge"}, {"temp2_input", "57000"},
                                 {"temp2_label", "junction"}});
    MacSensorsReader reader = readerOn(system, MacChip::detect(u"Intel(R) Core(TM) i7-8559U", false));
    const kit::MacSensorsReading reading = reader.read(kit::Date{0});
    // The files hold thousandths of a degree: 62500 is 62.5. Only "Package id 0" matches a wanted
    // name, so the 58 and 61 of the two cores do not enter the mean.
    EXPECT_EQ(reading.cpu, 62.5);
    // Mean of edge and junction, (51 + 57) / 2.
    EXPECT_EQ(reading.gpu, 54.0);
    EXPECT_EQ(reading.soc, std::nullopt);
    EXPECT_EQ(reading.battery, std::nullopt);
    EXPECT_TRUE(reading.fans.isEmpty());
    // A source of sensor names is kept whole, including the names that matched nothing.
    EXPECT_EQ(reader.chosenSources().at(MacSensorPart::cpu),
              MacSensorSource::hid({u"Package id"_s, u"Tctl"_s, u"Tdie"_s, u"CPU"_s}));
}

TEST(MacSensorsLiveBackendTest, K10tempOnAnUnknownChip)
{
    HwmonFixture system;
    // The only chip is hwmon4, so numbering need not start at 0. "Tccd1" begins with none of the
    // wanted names and leaves the 71.125 of Tctl alone.
    system.addChip(4, "k10temp", {{"temp1_input", "71125"}, {"temp1_label", "Tctl"}, {"temp3_input", "65000"},
                                  {"temp3_label", "Tccd1"}});
    MacSensorsReader reader = readerOn(system, MacChip::detect(u"AMD Ryzen 7 5800X 8-Core Processor", false));
    EXPECT_EQ(reader.read(kit::Date{0}).cpu, 71.125);
}

TEST(MacSensorsLiveBackendTest, ApplesmcAnswersControllerKeysAndFans)
{
    HwmonFixture system;
    system.addChip(0, "acpitz", {{"temp1_input", "27800"}});
    system.addApplesmc(1);
    MacSensorsReader reader = readerOn(system, MacChip::of(MacChip::Kind::intel));
    const kit::MacSensorsReading reading = reader.read(kit::Date{0});
    // The earlier Intel candidates such as TC0C have no label in this tree, so the search goes on
    // to TC0P.
    EXPECT_EQ(reading.cpu, 55.25);
    EXPECT_EQ(reading.gpu, 48.0);
    EXPECT_EQ(reading.battery, 31.0);
    // Fan files count from 1 and readings from 0: fan1_input becomes index 0.
    EXPECT_EQ(reading.fans, (QList<MacFanReading>{{0, 2160, 2160, 6156}, {1, 2000, 2000, 5700}}));
    EXPECT_EQ(reader.chosenSources().at(MacSensorPart::cpu), MacSensorSource::smc({u"TC0P"_s}));
    const QStringList report = reader.report(kit::Date{1});
    // The place of each line is part of the check: the chip first, then the four parts, then the
    // fan count and the fans. The share of fan 0 is 2160 / 6156, printed as 0.35.
    EXPECT_EQ(report.first(), u"chip intel"_s);
    EXPECT_EQ(report[1], u"cpu 55.25 from SMC TC0P=55.25"_s);
    EXPECT_EQ(report[2], u"soc none (not needed: the cores are known)"_s);
    EXPECT_EQ(report[5], u"fans 2 (FNum 2.00)"_s);
    EXPECT_EQ(report[6], u"fan 0 2160.00 rpm, min 2160.00, max 6156.00, share 0.35"_s);
}

TEST(MacSensorsLiveBackendTest, AFanWithoutAMaximumIsNoReading)
{
    HwmonFixture system;
    system.addChip(0, "thinkpad", {{"fan1_input", "2950"}, {"temp1_input", "48000"}, {"temp1_label", "CPU"}});
    MacSensorsLiveBackend backend(system.root());
    // The backend counts the fan and reports its speed even though the maximum is absent. It is
    // the reader that drops it, as a fan without a maximum makes no reading.
    EXPECT_EQ(backend.smcValue(u"FNum"), 1.0);
    EXPECT_EQ(backend.smcValue(u"F0Ac"), 2950.0);
    EXPECT_EQ(backend.smcValue(u"F0Mx"), std::nullopt);
    EXPECT_EQ(backend.smcValue(u"F1Ac"), std::nullopt);
    MacSensorsReader reader(MacChip::of(MacChip::Kind::unknown), std::make_unique<MacSensorsLiveBackend>(system.root()));
    const kit::MacSensorsReading reading = reader.read(kit::Date{0});
    EXPECT_EQ(reading.cpu, 48.0);
    EXPECT_TRUE(reading.fans.isEmpty());
}

TEST(MacSensorsLiveBackendTest, OpensOnceUntilReset)
{
    HwmonFixture empty;
    MacSensorsLiveBackend backend(empty.root());
    EXPECT_EQ(backend.smcValue(u"TC0P"), std::nullopt);
    // An empty list of prefixes asks for every sensor, so an empty answer means that none was
    // found.
    EXPECT_TRUE(backend.hidTemperatures({}).isEmpty());
    // The drivers appear later: a failed open is not retried until a reset.
    empty.addApplesmc(0);
    EXPECT_EQ(backend.smcValue(u"TC0P"), std::nullopt);
    EXPECT_TRUE(backend.hidTemperatures({}).isEmpty());
    backend.reset();
    EXPECT_EQ(backend.smcValue(u"TC0P"), 55.25);
    // Of the labels TC0P, TG0P and TB0T only the last begins with "TB".
    EXPECT_EQ(backend.hidTemperatures({u"TB"_s}).size(), 1);
}

TEST(MacSensorsLiveBackendTest, TheLiveSystemReadsWithoutHarm)
{
    // Whatever this machine has: values are believable or absent, fans pass their rules.
    MacSensorsReader reader(MacChip::current(), nullptr);
    const kit::MacSensorsReading reading = reader.read(kit::Date{0});
    for (const MacSensorPart part : kit::allCases<MacSensorPart>()) {
        // An absent part is skipped, as the machine may have no such sensor.
        if (const std::optional<double> value = reading[part]) {
            EXPECT_TRUE(kit::plausibleRange(part).contains(*value));
        }
    }
    for (const MacFanReading &fan : reading.fans)
        EXPECT_LE(fan.maximum, 12000);
    // The report has lines even when no sensor was found.
    EXPECT_FALSE(reader.report(kit::Date{1}).isEmpty());
}
