/*
 * Tests the arithmetic of a single stopwatch, held as a plain value. Its reading is the banked
 * seconds plus the time since startedAt, which is unset while it is paused. Laps are stored as
 * running totals, so the length of a lap is the difference between two neighbours. The moments
 * come from the tests, so nothing waits for a real clock.
 */
#include "kit/documents/timers/SharedStopwatch.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::Date;
using kit::SharedStopwatch;
using Precision = SharedStopwatch::Precision;

// The laps are totals counted from zero, not single lengths; a startedAt of nullopt makes a paused
// stopwatch.
SharedStopwatch stopwatch(std::optional<Date> startedAt, double banked, std::vector<double> laps = {})
{
    return SharedStopwatch{.id = QUuid::fromString(u"5A000000-0000-4000-8000-000000000001"_s),
                           .startedAt = startedAt,
                           .banked = banked,
                           .laps = std::move(laps),
                           .ownerWidget = std::nullopt};
}

constexpr Date t{1000};

} // namespace

TEST(SharedStopwatch, ReadingsCountAStartAheadAsNothing)
{
    // A start 5 seconds ago on top of 10 banked reads 15. A start 5 seconds ahead, as after the
    // clock was set back, adds 0 and does not take 5 away.
    EXPECT_EQ(stopwatch(t.adding(-5), 10).elapsed(t), 15);
    EXPECT_EQ(stopwatch(t.adding(5), 10).elapsed(t), 10);
    EXPECT_EQ(stopwatch(std::nullopt, 10).elapsed(t), 10);

    struct Case {
        double banked;
        std::vector<double> laps;
        double currentLap;
    };
    // The current lap is the reading less the last mark: 12 - 9 = 3, or the whole 7 without marks.
    // A mark beyond the reading gives 0, not 8 - 9 = -1.
    const Case cases[] = {{12, {4, 9}, 3}, {7, {}, 7}, {8, {9}, 0}};
    for (const Case &c : cases)
        EXPECT_EQ(stopwatch(std::nullopt, c.banked, c.laps).currentLap(t), c.currentLap) << c.banked;
}

TEST(SharedStopwatch, ToggleLapAndResetApplyOnlyInTheirState)
{
    // Each step acts on the stopwatch the previous one left.
    struct Step {
        // The last three fields are the whole state expected after the step. The moment is not
        // used by reset, which takes none.
        const char *action;
        double at;
        std::optional<double> startedAt;
        double banked;
        std::vector<double> laps;
    };
    // The start at 0 with 10 banked puts the mark made at 3 on 10 + 3 = 13, and the pause at 5
    // banks 10 + 5 = 15.
    const Step steps[] = {
        {"lap", 0, std::nullopt, 10, {}},       // a lap while paused changes nothing
        {"toggle", 0, 0, 10, {}},               // starts
        {"lap", 3, 0, 10, {13}},                // marks the total
        {"reset", 4, 0, 10, {13}},              // no reset while running
        {"toggle", 5, std::nullopt, 15, {13}},  // pauses, banking the run
        {"toggle", 6, 6, 15, {13}},             // resumes
        {"toggle", 6, std::nullopt, 15, {13}},  // a toggle at the same moment banks nothing
        {"toggle", 10, 10, 15, {13}},           // started again at 10 …
        {"toggle", 8, std::nullopt, 15, {13}},  // … and paused with the clock set back: nothing lost
        {"reset", 9, std::nullopt, 0, {}},
    };
    SharedStopwatch watch = stopwatch(std::nullopt, 10);
    for (const Step &step : steps) {
        const Date at{step.at};
        // The string_view makes this compare the characters; two plain char pointers would compare
        // addresses.
        if (step.action == std::string_view("toggle"))
            watch.toggle(at);
        else if (step.action == std::string_view("lap"))
            watch.lap(at);
        else
            watch.reset();
        const std::optional<Date> started = step.startedAt ? std::optional<Date>(Date{*step.startedAt}) : std::nullopt;
        EXPECT_EQ(watch.startedAt, started) << step.action << " at " << step.at;
        EXPECT_EQ(watch.banked, step.banked) << step.action << " at " << step.at;
        EXPECT_EQ(watch.laps, step.laps) << step.action << " at " << step.at;
    }
    EXPECT_TRUE(watch.isReset());
}

TEST(SharedStopwatch, LapsAreNumberedWithTheFastestAndSlowest)
{
    // The totals 4, 9, 15 are laps of 4, 5 and 6 seconds. Laps are numbered from 1, and the pair
    // holds those numbers, not indexes.
    const SharedStopwatch three = stopwatch(std::nullopt, 15, {4, 9, 15});
    EXPECT_EQ(three.numberedLaps(), (QList<SharedStopwatch::Lap>{{1, 4}, {2, 5}, {3, 6}}));
    EXPECT_EQ(three.fastestAndSlowestLap(), (std::pair<qsizetype, qsizetype>{1, 3}));

    // The lengths are 5, 3, 3 and 4. Laps 2 and 3 tie for the fastest, and the earlier one is
    // named.
    EXPECT_EQ(stopwatch(std::nullopt, 15, {5, 8, 11, 15}).fastestAndSlowestLap(), (std::pair<qsizetype, qsizetype>{2, 1}));
    EXPECT_EQ(stopwatch(std::nullopt, 10, {5, 10}).fastestAndSlowestLap(), std::nullopt);
    EXPECT_EQ(stopwatch(std::nullopt, 10, {5}).fastestAndSlowestLap(), std::nullopt);
    EXPECT_TRUE(stopwatch(std::nullopt, 10).numberedLaps().isEmpty());
}

TEST(SharedStopwatch, NextTickIsTheNextWholeStepOfTheRun)
{
    // The tick is counted from the start, as nextTick is given no current moment. With 12.3 banked
    // the run reaches 13 after 0.7 seconds, and with 0 banked it stands on a whole step at once.
    // The tick lies 0.005 seconds behind the step in each case.
    EXPECT_NEAR(stopwatch(t, 12.3).nextTick(1)->secondsSince(t), 0.705, 1e-9);
    EXPECT_NEAR(stopwatch(t, 0).nextTick(1)->secondsSince(t), 0.005, 1e-9);
    EXPECT_NEAR(stopwatch(t, 12.3).nextTick(0.5)->secondsSince(t), 0.205, 1e-9);
    EXPECT_EQ(stopwatch(std::nullopt, 12.3).nextTick(1), std::nullopt);
    // A step that cannot divide the run gives no tick, even while the stopwatch is running.
    for (const double step : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")})
        EXPECT_EQ(stopwatch(t, 12.3).nextTick(step), std::nullopt) << step;
}

TEST(SharedStopwatch, TimeTextsInBothPrecisions)
{
    struct Case {
        double seconds;
        const char *whole;
        const char *hundredths;
    };
    // Fractions are cut off, not rounded, so 59.999 stays at 0:59 and 1.239 shows 0:01.23. From
    // 3600 seconds on both precisions give the same text, without hundredths.
    const Case cases[] = {
        {0, "0:00", "0:00.00"},
        {59.999, "0:59", "0:59.99"},
        {61.5, "1:01", "1:01.50"},
        {599, "9:59", "9:59.00"},
        {3599.999, "59:59", "59:59.99"},
        {3600, "1:00:00", "1:00:00"},
        {3661.5, "1:01:01", "1:01:01"},
        {360000, "100:00:00", "100:00:00"},
        {-3, "0:00", "0:00.00"},
        {1.239, "0:01", "0:01.23"},
        // Past what a 64-bit count of hundredths holds, and no number at all.
        {1e300, "0:00", "0:00"},
        {std::numeric_limits<double>::infinity(), "0:00", "0:00"},
        {std::nan(""), "0:00", "0:00.00"},
    };
    const QLocale c = QLocale::c();
    for (const Case &k : cases) {
        EXPECT_EQ(SharedStopwatch::timeText(k.seconds, Precision::seconds, c), QLatin1StringView(k.whole)) << k.seconds;
        EXPECT_EQ(SharedStopwatch::timeText(k.seconds, Precision::hundredths, c), QLatin1StringView(k.hundredths))
            << k.seconds;
    }
    // One template stands for times below an hour and one for those above, which has no hundredths
    // either.
    EXPECT_EQ(SharedStopwatch::timeTemplates(Precision::hundredths, c), (QStringList{u"00:00.00"_s, u"0:00:00"_s}));

    const QLocale german(QLocale::German, QLocale::Germany);
    // Only the decimal sign follows the locale; the colons stay.
    EXPECT_EQ(SharedStopwatch::timeText(61.5, Precision::hundredths, german), u"1:01,50"_s);
    EXPECT_EQ(SharedStopwatch::timeTemplates(Precision::hundredths, german), (QStringList{u"00:00,00"_s, u"0:00:00"_s}));
    EXPECT_EQ(SharedStopwatch::timeTemplates(Precision::seconds, german), (QStringList{u"00:00"_s, u"0:00:00"_s}));
}
