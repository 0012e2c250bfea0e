/*
 * Tests how the reader chooses sources and keeps using them, with a scripted backend in place of
 * hardware. A test puts values into the backend, calls read with a time of its own choosing, and
 * then looks at the reading, the chosen sources, or the log of what was asked. The log matters
 * because searching less often is part of the behaviour: a wrong reader could return the right
 * temperatures and still ask too much. Times must be passed in rising order, since searches and
 * held values depend on the seconds between reads.
 */
#include "kit/widgets/sensors/MacSensorsReader.h"

#include "kit/widgets/sensors/MacSensorCatalog.h"
#include "kit/widgets/sensors/MacSensorsBackend.h"

#include <QHash>

#include <gtest/gtest.h>

using kit::Date;
using kit::MacChip;
using kit::MacSensorPart;
using kit::MacSensorSource;
using kit::MacSensorsReader;
using kit::NamedTemperature;
using namespace Qt::StringLiterals;

namespace {

// A backend whose values the test sets, counting what it was asked.
class ScriptedBackend final : public kit::MacSensorsBackend {
public:
    QHash<QString, double> smc;
    QList<NamedTemperature> hid;
    QStringList smcAsked;
    int hidAsks = 0;
    int resets = 0;

    std::optional<double> smcValue(QStringView key) override
    {
        // Logged before the lookup, so keys without an answer are counted too.
        smcAsked.append(key.toString());
        const auto value = smc.constFind(key.toString());
        return value == smc.cend() ? std::nullopt : std::optional(*value);
    }
    QList<NamedTemperature> hidTemperatures(const QStringList &prefixes) override
    {
        ++hidAsks;
        QList<NamedTemperature> found;
        for (const NamedTemperature &sensor : hid) {
            // An empty list means no filter, the same rule the live backend follows.
            if (prefixes.isEmpty() || std::ranges::any_of(prefixes, [&](const QString &p) { return sensor.name.startsWith(p); }))
                found.append(sensor);
        }
        return found;
    }
    void reset() override { ++resets; }
};

// The reader owns the backend; the plain pointer beside it is just for the test's access and is
// valid as long as the reader lives.
struct Rig {
    ScriptedBackend *backend;
    std::unique_ptr<MacSensorsReader> reader;
};

Rig rig(MacChip chip)
{
    auto backend = std::make_unique<ScriptedBackend>();
    // Must be taken before the move, which leaves the unique_ptr empty.
    ScriptedBackend *script = backend.get();
    return {script, std::make_unique<MacSensorsReader>(chip, std::move(backend))};
}

const MacChip m1 = MacChip::m(1, MacChip::Tier::base);

} // namespace

TEST(MacSensorsReaderTest, SearchesAtMostOnceAMinuteWhileAPartIsMissing)
{
    auto [backend, reader] = rig(m1);
    backend->smc.insert(u"Tp09"_s, 50);
    EXPECT_EQ(reader->read(Date{0}).cpu, 50);
    EXPECT_TRUE(backend->smcAsked.contains(u"FNum"_s));
    // The graphics processor is still missing; 30 s later no search, 60 s later one.
    backend->smc.insert(u"Tg05"_s, 40);
    // The key answers by now, but the last search was at 0 s, so the part stays empty until 60 s
    // have passed. Exactly 60 is enough.
    EXPECT_EQ(reader->read(Date{30}).gpu, std::nullopt);
    EXPECT_EQ(reader->read(Date{60}).gpu, 40);
    EXPECT_FALSE(reader->chosenSources().contains(MacSensorPart::battery));
    // The battery is still missing after the search at 60, which is why another one runs at 120.
    backend->smc.insert(u"TB0T"_s, 30);
    EXPECT_EQ(reader->read(Date{120}).battery, 30);
    // Every part chosen (the system on a chip is not needed beside the cores): no more searches,
    // so the fan count is not asked again either.
    backend->smcAsked.clear();
    // Both logs are emptied so that the checks below see the next read alone.
    backend->hidAsks = 0;
    reader->read(Date{100000});
    // One question for each chosen key and nothing else, in the order processor, graphics,
    // battery.
    EXPECT_EQ(backend->smcAsked, (QStringList{u"Tp09"_s, u"Tg05"_s, u"TB0T"_s}));
    EXPECT_EQ(backend->hidAsks, 0);
}

TEST(MacSensorsReaderTest, KeepsOnlyTheKeysThatAnswer)
{
    auto [backend, reader] = rig(m1);
    backend->smc.insert(u"Tp0T"_s, 60);
    reader->read(Date{0});
    // The M1 candidate has more keys, Tp09 among them. Those that gave no answer are dropped from
    // the kept source and not asked on later reads.
    EXPECT_EQ(reader->chosenSources().at(MacSensorPart::cpu), MacSensorSource::smc({u"Tp0T"_s}));
}

TEST(MacSensorsReaderTest, ImplausibleValuesPassToTheNextCandidate)
{
    auto [backend, reader] = rig(m1);
    // The key does answer, but 0 is no believable processor temperature, so the source is passed
    // over as if it were silent.
    backend->smc.insert(u"Tp09"_s, 0);
    backend->hid = {{u"pACC MTR Temp Sensor1"_s, 70}, {u"eACC MTR Temp Sensor2"_s, 60}, {u"SOC MTR Temp Sensor0"_s, 55}};
    const kit::MacSensorsReading reading = reader->read(Date{0});
    // Mean of the two core sensors, (70 + 60) / 2. The 55 of the third sensor belongs to another
    // part.
    EXPECT_EQ(reading.cpu, 65);
    // The cores are known, so the system on a chip gets no source and no value.
    EXPECT_EQ(reading.soc, std::nullopt);
    const auto chosen = reader->chosenSources();
    EXPECT_EQ(chosen.at(MacSensorPart::cpu),
              MacSensorSource::hid({u"pACC MTR Temp Sensor"_s, u"eACC MTR Temp Sensor"_s}));
    EXPECT_FALSE(chosen.contains(MacSensorPart::soc));
    const QStringList report = reader->report(Date{1});
    // The report gives the full names of the sensors that matched, while the chosen source holds
    // just their prefixes.
    EXPECT_EQ(report[1], u"cpu 65.00 from sensors pACC MTR Temp Sensor1=70.00, eACC MTR Temp Sensor2=60.00"_s);
    EXPECT_EQ(report[2], u"soc none (not needed: the cores are known)"_s);
    EXPECT_EQ(report[3], u"gpu none (no source on this computer)"_s);
}

TEST(MacSensorsReaderTest, TheSystemOnAChipStandsInForMissingCores)
{
    auto [backend, reader] = rig(m1);
    // Both prefixes are needed: "PMU tdie" does not match "PMU2 tdie3". The mean is (44 + 46) / 2.
    backend->hid = {{u"PMU tdie1"_s, 44}, {u"PMU2 tdie3"_s, 46}};
    const kit::MacSensorsReading reading = reader->read(Date{0});
    EXPECT_EQ(reading.cpu, std::nullopt);
    EXPECT_EQ(reading.soc, 45);
    EXPECT_TRUE(reading.hasProcessorTemperature());
    EXPECT_EQ(reader->chosenSources().at(MacSensorPart::soc), MacSensorSource::hid({u"PMU tdie"_s, u"PMU2 tdie"_s}));
}

TEST(MacSensorsReaderTest, FanCount)
{
    // A count is usable from 0 to 10 after cutting off the fraction, so 2.9 means 2. Beyond that
    // it is refused and not lowered: 11 gives no fans at all.
    const struct {
        const char *what;
        std::optional<double> count;
        int fans;
    } rows[] = {{"two", 2, 2}, {"cut toward zero", 2.9, 2}, {"too many", 11, 0}, {"ten", 10, 10},
                {"none", 0, 0}, {"negative", -1, 0}, {"not a number", NAN, 0}, {"no answer", std::nullopt, 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        auto [backend, reader] = rig(MacChip::of(MacChip::Kind::intel));
        if (row.count)
            backend->smc.insert(u"FNum"_s, *row.count);
        // Sixteen fans answer whatever the count says, so the count alone limits the result. The
        // minimum key is left out, which a fan reading takes as 0.
        for (int i = 0; i < 16; ++i) {
            const auto keys = kit::MacSensorCatalog::fanKeys(i);
            backend->smc.insert(keys[0], 1000 + i);
            backend->smc.insert(keys[2], 5000);
        }
        EXPECT_EQ(reader->read(Date{0}).fans.size(), row.fans);
        EXPECT_EQ(reader->read(Date{100}).fans.size(), row.fans);
        // The count is asked for once, even if the answer was unusable or absent, and a read more
        // than a minute later does not repeat it. Only the reset leads to a second question.
        EXPECT_EQ(backend->smcAsked.count(u"FNum"_s), 1);
        reader->reset();
        reader->read(Date{200});
        EXPECT_EQ(backend->smcAsked.count(u"FNum"_s), 2);
        EXPECT_EQ(backend->resets, 1);
    }
}

TEST(MacSensorsReaderTest, HoldsAValueTenSecondsAfterItStops)
{
    auto [backend, reader] = rig(m1);
    // Three good values in a row; the last, 52 at 2 s, is the one that must be held.
    for (const double at : {0.0, 1.0, 2.0}) {
        backend->smc.insert(u"Tp09"_s, 50 + at);
        EXPECT_EQ(reader->read(Date{at}).cpu, 50 + at);
    }
    backend->smc.remove(u"Tp09"_s);
    // 12 is exactly ten seconds after the last value and still gives 52; half a second later it is
    // gone.
    EXPECT_EQ(reader->read(Date{12}).cpu, 52);
    EXPECT_EQ(reader->read(Date{12.5}).cpu, std::nullopt);
}

TEST(MacSensorsReaderTest, ResetSearchesAgain)
{
    auto [backend, reader] = rig(m1);
    backend->smc.insert(u"Tp09"_s, 50);
    reader->read(Date{0});
    backend->smc.clear();
    backend->smc.insert(u"Tp0T"_s, 70);
    // The processor keeps its chosen Tp09 although that key is silent now, so the working Tp0T
    // goes unnoticed. The old 50 is far past its hold.
    EXPECT_EQ(reader->read(Date{1000}).cpu, std::nullopt);
    reader->reset();
    EXPECT_TRUE(reader->chosenSources().empty());
    // Just one second after the previous read: a reset also ends the wait between searches.
    EXPECT_EQ(reader->read(Date{1001}).cpu, 70);
    EXPECT_EQ(reader->chosenSources().at(MacSensorPart::cpu), MacSensorSource::smc({u"Tp0T"_s}));
}
