/*
 * Checks the plain value types behind the system statistics: the bit set of parts, the pressure
 * levels, the reading, the bounded history and the demand. A reading flows into a history through
 * append(), where the parts passed with it decide which series take its value. An absent value is
 * stored as std::nullopt, so the series stay equally long. The bounds fixed here, such as the
 * default history of 60 points, also shape what the sampler does with pauses.
 */
#include "kit/widgets/stats/SystemStatsRecords.h"

#include <gtest/gtest.h>

namespace {

using kit::SystemStatsHistory;
using kit::SystemStatsParts;
using kit::SystemStatsReading;

// 2^30 as a 64-bit number, so that 4 * gib, which is 2^32, does not wrap to 0 as it would in 32
// bits.
constexpr quint64 gib = quint64(1) << 30;

TEST(SystemStatsRecords, PartsBehaveAsASetOfBits)
{
    SystemStatsParts parts = SystemStatsParts::cpu() | SystemStatsParts::memory();
    EXPECT_EQ(parts.rawValue, 3);
    EXPECT_EQ(SystemStatsParts::all().rawValue, 31);
    EXPECT_TRUE(parts.contains(SystemStatsParts::cpu()));
    EXPECT_FALSE(parts.contains(SystemStatsParts::cpu() | SystemStatsParts::gpu()));
    EXPECT_TRUE(parts.isDisjoint(SystemStatsParts::disk()));
    // insert() answers whether a bit was new: cpu alone is already there, while cpu with network
    // brings one new bit, which is enough for true.
    EXPECT_FALSE(parts.insert(SystemStatsParts::cpu()));
    EXPECT_TRUE(parts.insert(SystemStatsParts::cpu() | SystemStatsParts::network()));
    // remove() answers the bits it really took out, here network without disk, or std::nullopt
    // when there were none. The set is back at 3 afterwards, so the exclusive or with 31 below
    // gives 28.
    EXPECT_EQ(parts.remove(SystemStatsParts::network() | SystemStatsParts::disk()), SystemStatsParts::network());
    EXPECT_EQ(parts.remove(SystemStatsParts::disk()), std::nullopt);
    EXPECT_EQ(parts.subtracting(SystemStatsParts::cpu()), SystemStatsParts::memory());
    EXPECT_EQ((parts ^ SystemStatsParts::all()).rawValue, 28);
    EXPECT_TRUE(SystemStatsParts{}.isEmpty());
}

TEST(SystemStatsRecords, PressureFromNamesAndLevels)
{
    EXPECT_EQ(kit::enumFromName<kit::SystemStatsPressure>(u"warning"), kit::SystemStatsPressure::warning);
    EXPECT_EQ(kit::enumFromName<kit::SystemStatsPressure>(u"Normal"), std::nullopt);
    const std::pair<qint64, kit::SystemStatsPressure> levels[] = {{-1, kit::SystemStatsPressure::normal},
                                                                  {1, kit::SystemStatsPressure::normal},
                                                                  {2, kit::SystemStatsPressure::warning},
                                                                  {3, kit::SystemStatsPressure::warning},
                                                                  {4, kit::SystemStatsPressure::critical}};
    for (const auto &[level, pressure] : levels)
        EXPECT_EQ(kit::systemStatsPressure(level), pressure) << level;
}

TEST(SystemStatsRecords, ReadingFractions)
{
    SystemStatsReading reading;
    EXPECT_EQ(reading.memoryTotal, SystemStatsReading::physicalMemory());
    EXPECT_GT(reading.memoryTotal, 0u);
    EXPECT_EQ(reading.memoryFraction(), std::nullopt);
    reading.memoryUsed = 4 * gib;
    reading.memoryTotal = 16 * gib;
    EXPECT_EQ(reading.memoryFraction(), 0.25);
    // A memory total of 0 divides as if it were 1, so the fraction comes out as the number of used
    // bytes.
    reading.memoryTotal = 0;
    EXPECT_EQ(reading.memoryFraction(), 4.0 * gib);

    EXPECT_EQ(reading.diskUsedFraction(), std::nullopt);
    reading.diskFree = 25;
    // Unlike memory, a disk total of 0 gives no fraction. With 25 of 100 free, the used part is 75
    // / 100.
    reading.diskTotal = 0;
    EXPECT_EQ(reading.diskUsedFraction(), std::nullopt);
    reading.diskTotal = 100;
    EXPECT_EQ(reading.diskUsedFraction(), 0.75);

    SystemStatsReading a, b;
    a.cores = {0.1, 0.2};
    b.cores = {0.2, 0.1};
    EXPECT_NE(a, b);
    b.cores = a.cores;
    EXPECT_EQ(a, b);
}

TEST(SystemStatsRecords, HistoryCapacityAndRing)
{
    for (const auto &[asked, kept] : {std::pair{0, 2}, {1, 2}, {2, 2}, {3, 3}, {-5, 2}})
        EXPECT_EQ(SystemStatsHistory(asked).capacity(), kept) << asked;
    EXPECT_EQ(SystemStatsHistory().capacity(), 60);

    SystemStatsHistory history(3);
    for (int i = 1; i <= 5; ++i) {
        SystemStatsReading reading;
        reading.cpu = i;
        history.append(reading, SystemStatsParts::cpu());
    }
    EXPECT_EQ(history.cpu(), (SystemStatsHistory::Series{3.0, 4.0, 5.0}));
    // A part not asked for still gets a std::nullopt at each append, so the same index means the
    // same moment in every series.
    EXPECT_EQ(history.memory(), (SystemStatsHistory::Series{std::nullopt, std::nullopt, std::nullopt}));
}

TEST(SystemStatsRecords, HistoryTakesOnlyTheAskedParts)
{
    SystemStatsReading reading;
    reading.cpu = 0.5;
    reading.memoryTotal = 16 * gib;
    reading.gpu = 0.3;
    reading.down = 10;
    reading.up = 20;

    SystemStatsHistory history;
    history.append(reading, SystemStatsParts::cpu());
    // Memory asked for but not read: absent.
    history.append(reading, SystemStatsParts::all());
    reading.memoryUsed = 4 * gib;
    // The reading still holds a cpu value of 0.5, but cpu is not among the parts, so its series
    // gets a gap.
    history.append(reading, SystemStatsParts::memory() | SystemStatsParts::network());
    using S = SystemStatsHistory::Series;
    EXPECT_EQ(history.cpu(), (S{0.5, 0.5, std::nullopt}));
    EXPECT_EQ(history.memory(), (S{std::nullopt, std::nullopt, 0.25}));
    EXPECT_EQ(history.gpu(), (S{std::nullopt, 0.3, std::nullopt}));
    EXPECT_EQ(history.down(), (S{std::nullopt, 10.0, 10.0}));
    EXPECT_EQ(history.up(), (S{std::nullopt, 20.0, 20.0}));
}

TEST(SystemStatsRecords, HistoryGaps)
{
    SystemStatsReading reading;
    reading.cpu = 1;
    const auto filled = [&] {
        SystemStatsHistory history;
        for (int i = 0; i < 10; ++i)
            history.append(reading, SystemStatsParts::all());
        return history;
    };
    for (qint64 nothing : {0, -4}) {
        SystemStatsHistory history = filled();
        history.appendGap(nothing);
        EXPECT_EQ(history, filled());
    }
    SystemStatsHistory history = filled();
    history.appendGap(3);
    ASSERT_EQ(history.cpu().size(), 13);
    EXPECT_EQ(history.cpu()[9], 1.0);
    for (const auto *series : {&history.cpu(), &history.memory(), &history.gpu(), &history.down(), &history.up()})
        EXPECT_EQ(series->last(3), (SystemStatsHistory::Series(3, std::nullopt)));
    // A gap as long as the capacity pushes out all real points. The history then equals a new one,
    // with empty series rather than 60 absent values.
    for (qint64 whole : {60, 61}) {
        SystemStatsHistory emptied = filled();
        emptied.appendGap(whole);
        EXPECT_EQ(emptied, SystemStatsHistory()) << whole;
    }
}

TEST(SystemStatsRecords, DemandIntervalIsBounded)
{
    for (const auto &[asked, kept] : {std::pair{0.1, 0.5}, {600.0, 60.0}, {2.0, 2.0}, {0.5, 0.5}, {60.0, 60.0}})
        EXPECT_EQ(kit::SystemStatsDemand::make(SystemStatsParts::cpu(), asked, false).interval, kept) << asked;
    // NaN compares false with everything, so it needs a defined result: the lower bound.
    EXPECT_EQ(kit::SystemStatsDemand::make(SystemStatsParts::cpu(), std::nan(""), false).interval, 0.5);
}

} // namespace
