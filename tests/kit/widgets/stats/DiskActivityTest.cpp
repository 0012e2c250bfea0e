/*
 * Checks how sector counters become byte counts per disk, then read and write rates, a bounded
 * history and the top of a scale. Counter lines are formatted into a temporary /proc and /sys
 * tree, and the probe is rooted there. Time is passed in as plain seconds, so interval limits are
 * crossed without sleeping. The probe keeps its last reading between samples, which makes the
 * order of calls in the sampling test matter; the other tests work on separate values.
 */
#include "kit/widgets/stats/DiskActivity.h"

#include "tests/kit/widgets/stats/SystemStatsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::DiskActivityCounts;
using kit::DiskActivityHistory;
using kit::DiskActivityReading;

// /proc/diskstats lines of major, minor, name and sectors read and written.
QByteArray diskstats(const QList<std::tuple<int, int, QByteArray, quint64, quint64>> &devices)
{
    QByteArray text;
    // Sectors read land in column 6 and sectors written in column 10; the other counters are
    // filler.
    for (const auto &[major, minor, name, read, written] : devices)
        text += "   " + QByteArray::number(major) + "       " + QByteArray::number(minor) + ' ' + name + " 10 0 "
                + QByteArray::number(read) + " 5 20 0 " + QByteArray::number(written) + " 7 0 12 30 0 0 0 0\n";
    return text;
}

TEST(DiskActivity, CountsWholeDisksOnly)
{
    stats_test::FixtureTree tree;
    // loop0, dm-0, md127 and zram0 get a folder too, so a missing folder cannot be why they are
    // left out. The partitions sda1 and nvme0n1p1 get none.
    for (const char *disk : {"sda", "nvme0n1", "loop0", "dm-0", "md127", "zram0"})
        tree.write(u"sys/block/%1/size"_s.arg(QLatin1StringView(disk)), "1\n");
    tree.write(u"proc/diskstats"_s, diskstats({{8, 0, "sda", 100, 200},
                                               {8, 1, "sda1", 90, 190},
                                               {259, 0, "nvme0n1", 1, 2},
                                               {259, 1, "nvme0n1p1", 1, 2},
                                               {7, 0, "loop0", 50, 0},
                                               {253, 0, "dm-0", 80, 80},
                                               {9, 127, "md127", 3, 3},
                                               {252, 0, "zram0", 9, 9}})
                                        + "   8 16 sdb 1 2\ngarbage\n");
    const DiskActivityReading counts = kit::DiskActivityProbe(tree.root()).readCounts();
    // The key holds the major number in its upper 32 bits. A sector is 512 bytes, so the 100
    // sectors read from sda are 51,200 bytes.
    EXPECT_EQ(counts, (DiskActivityReading{{quint64(8) << 32, DiskActivityCounts{100 * 512, 200 * 512}},
                                           {quint64(259) << 32, DiskActivityCounts{512, 1024}}}));

    // A plain blocking open of a pipe without a writer would hang here, so the probe must give an
    // empty reading instead of waiting.
    tree.pipe(u"proc/diskstats"_s);
    EXPECT_TRUE(kit::DiskActivityProbe(tree.root()).readCounts().empty());
}

TEST(DiskActivity, SamplesAreTwoPointReadings)
{
    stats_test::FixtureTree tree;
    tree.write(u"sys/block/sda/size"_s, "1\n");
    const auto sectors = [&](quint64 read, quint64 written) {
        tree.write(u"proc/diskstats"_s, diskstats({{8, 0, "sda", read, written}}));
    };
    kit::DiskActivityProbe probe(tree.root());
    sectors(0, 0);
    EXPECT_EQ(probe.sample(100), std::nullopt);
    sectors(2048, 0);
    EXPECT_EQ(probe.sample(101), (kit::DiskActivityRatePair{1048576, 0}));
    EXPECT_EQ(probe.sample(101.05), std::nullopt);
    EXPECT_TRUE(probe.sample(101.101));
    // Eight seconds are too long for a rate, yet the reading becomes the new base: one second
    // later the unchanged counters give zeros, not nothing.
    EXPECT_EQ(probe.sample(109.101), std::nullopt);
    EXPECT_EQ(probe.sample(110.101), (kit::DiskActivityRatePair{0, 0}));
    probe.reset();
    EXPECT_EQ(probe.sample(111), std::nullopt);

    // Sector counts whose bytes overflow leave the disk out.
    sectors(std::numeric_limits<quint64>::max(), 1);
    EXPECT_EQ(probe.sample(112), (kit::DiskActivityRatePair{0, 0}));
}

TEST(DiskActivity, Rates)
{
    const quint64 a = 1, b = 2, c = 3;
    const DiskActivityReading before{{a, {1000, 1000}}, {b, {5000, 100}}, {c, {1, 1}}};
    // a moved on; b's read counter dropped, so its written bytes count nothing either; c went;
    // d just came.
    const DiskActivityReading after{{a, {3000, 1500}}, {b, {10, 900}}, {4, {100000, 100000}}};
    // Only a counts: (3000 - 1000) / 2 = 1000 read and (1500 - 1000) / 2 = 250 written per second.
    EXPECT_EQ(kit::DiskActivityRates::rates(before, after, 2), (kit::DiskActivityRatePair{1000, 250}));
    EXPECT_EQ(kit::DiskActivityRates::rates({}, after, 2), (kit::DiskActivityRatePair{0, 0}));
    // NaN compares false with every number, so a bare "less than the minimum" check would let it
    // through.
    for (double tooShort : {0.05, 0.0, -1.0, std::nan("")})
        EXPECT_EQ(kit::DiskActivityRates::rates(before, after, tooShort), std::nullopt) << tooShort;

    EXPECT_TRUE(kit::DiskActivityRates::isBusy(250'000, 250'000));
    EXPECT_FALSE(kit::DiskActivityRates::isBusy(250'000, 249'999.99));
}

TEST(DiskActivity, HistoryAndScale)
{
    for (const auto &[asked, kept] : {std::pair{0, 2}, {1, 2}, {3, 3}, {60, 60}})
        EXPECT_EQ(DiskActivityHistory(asked).capacity(), kept) << asked;
    DiskActivityHistory history(60);
    // 61 values go into 60 places, so 0 is pushed out and 1 becomes the oldest. The write side
    // takes its gaps in step.
    for (int i = 0; i <= 60; ++i)
        history.append(i, std::nullopt);
    EXPECT_EQ(history.read().size(), 60);
    EXPECT_EQ(history.read().first(), 1.0);
    EXPECT_EQ(history.write().size(), 60);

    history.appendGaps(3);
    EXPECT_EQ(history.read().last(3), DiskActivityHistory::Series(3, std::nullopt));
    EXPECT_EQ(history.read().size(), 60);
    history.appendGaps(0);
    history.appendGaps(-2);
    EXPECT_EQ(history.read().size(), 60);
    // As many gaps as there are places push out every value, and the result equals a new history.
    history.appendGaps(60);
    EXPECT_EQ(history, DiskActivityHistory(60));

    using Lists = QList<QList<std::optional<double>>>;
    EXPECT_EQ(kit::DiskActivityScale::top({}), 1'000'000);
    EXPECT_EQ(kit::DiskActivityScale::top(Lists{{std::nullopt}, {}}), 1'000'000);
    EXPECT_EQ(kit::DiskActivityScale::top(Lists{{12.0, 2'500'000.5}, {std::nullopt, 3.0}}), 2'500'000.5);
    // Infinity and NaN are passed over, so the largest finite value sets the top.
    EXPECT_EQ(kit::DiskActivityScale::top(Lists{{std::numeric_limits<double>::infinity(), std::nan(""), 1'500'000.0}}),
              1'500'000);
}

} // namespace
