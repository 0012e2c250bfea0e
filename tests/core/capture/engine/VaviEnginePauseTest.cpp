/*
 * Covers how capture is paused and resumed: open-ended, for a number of seconds, until a given
 * moment and until the next local midnight. The end of a pause lives in the settings as
 * pausedUntil and is measured against the rig's clock, so the tests move that clock instead of
 * waiting. They also pin down what happens to copies made around a pause and when settings reach
 * the disk.
 */
#include "core/capture/engine/CaptureLoop.h"
#include "tests/support/CaseName.h"
#include "tests/core/capture/EngineRig.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace enginetest;

namespace {

// Reads the numbers as wall-clock time in the given zone, so the same figures name different
// moments in different zones.
kit::Date at(const QTimeZone &zone, int year, int month, int day, int hour, int minute)
{
    return kit::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), zone));
}

TEST(VaviEnginePauseTest, APauseWithoutAnEndLastsUntilResumed)
{
    Rig rig;
    rig.engine->capture().pause(std::nullopt);
    // An open-ended pause is stored as a far-off date and not as an empty value, because empty
    // means not paused.
    EXPECT_EQ(rig.engine->settings().pausedUntil, VaviEngine::distantFuture);
    EXPECT_EQ(VaviEngine::distantFuture, at(QTimeZone::utc(), 4001, 1, 1, 0, 0));
    rig.clock->advance(100 * 365 * 86400.0);
    EXPECT_TRUE(rig.engine->capture().isPaused());
    rig.engine->capture().resume();
    EXPECT_FALSE(rig.engine->capture().isPaused());
    EXPECT_EQ(rig.engine->settings().pausedUntil, std::nullopt);
}

TEST(VaviEnginePauseTest, APauseForSecondsCountsOnTheEnginesClockAndANewPauseReplacesTheOld)
{
    Rig rig;
    rig.clock->setNow(at(QTimeZone::utc(), 2024, 5, 6, 14, 20));
    rig.engine->capture().pauseFor(3600);
    EXPECT_EQ(rig.engine->settings().pausedUntil, at(QTimeZone::utc(), 2024, 5, 6, 15, 20));
    rig.engine->capture().pauseFor(60);
    // The new pause counts from now, 14:20 plus 60 seconds, and is not added to the old end at
    // 15:20. It may therefore also shorten a pause.
    EXPECT_EQ(rig.engine->settings().pausedUntil, at(QTimeZone::utc(), 2024, 5, 6, 14, 21));
}

struct TomorrowCase {
    const char *name;
    QByteArray zone;
    int day, hour, minute; // of March 2024, local
    int endMonth, endDay;  // the pause ends at that day's local midnight
    double secondsLater;
};

class VaviEnginePauseTomorrowTest : public ::testing::TestWithParam<TomorrowCase> {};

TEST_P(VaviEnginePauseTomorrowTest, UntilTomorrowEndsAtTheNextLocalMidnight)
{
    const TomorrowCase &c = GetParam();
    const QTimeZone zone(c.zone);
    Rig rig;
    rig.clock->setNow(at(zone, 2024, 3, c.day, c.hour, c.minute));
    rig.engine->capture().pauseUntilTomorrow(Calendar{.timeZone = zone});
    EXPECT_EQ(rig.engine->settings().pausedUntil, at(zone, 2024, c.endMonth, c.endDay, 0, 0));
    // The distance is checked as well as the date, which shows that real elapsed seconds are
    // counted across a clock change.
    EXPECT_EQ(rig.engine->settings().pausedUntil->secondsSince(rig.clock->now()), c.secondsLater);
}

// At 23:59 one minute is left; at 00:01 there are 86400 - 60 = 86340 seconds. In Berlin, 00:30 on
// the short day leaves 23 - 0.5 = 22.5 hours, or 81000 seconds, where a plain day would leave
// 84600.
INSTANTIATE_TEST_SUITE_P(
    Moments, VaviEnginePauseTomorrowTest,
    ::testing::Values(TomorrowCase{"lateEvening", "UTC", 5, 23, 59, 3, 6, 60},
                      TomorrowCase{"justAfterMidnight", "UTC", 5, 0, 1, 3, 6, 86400 - 60},
                      // Berlin's clocks go forward on 31 March: that day has 23 hours.
                      TomorrowCase{"acrossTheClockChange", "Europe/Berlin", 31, 0, 30, 4, 1, 22.5 * 3600}), testenv::caseName);

TEST(VaviEnginePauseTest, ACopyMadeDuringAPauseIsNeverTakenTheNextOneIs)
{
    // A pause can end by an explicit resume or by running out, here at 61 seconds against 60. Both
    // must leave the copy made meanwhile untaken.
    for (bool resumes : {true, false}) {
        Rig rig;
        rig.engine->capture().pauseFor(60);
        rig.copyAndTick(textCopy(u"during"_s));
        if (resumes)
            rig.engine->capture().resume();
        else
            rig.clock->advance(61);
        rig.engine->capture().checkPasteboard();
        EXPECT_TRUE(rig.engine->history().isEmpty());
        rig.copyAndTick(textCopy(u"after"_s));
        EXPECT_EQ(rig.historyTexts(), QStringList{u"after"_s});
    }
}

TEST(VaviEnginePauseTest, ResumingWhileNotPausedSwallowsTheCopyOnThePasteboard)
{
    Rig rig;
    // Copied without a tick, so the engine has not yet seen this change when resume is called.
    rig.copy(textCopy(u"since the last poll"_s));
    rig.engine->capture().resume();
    rig.engine->capture().checkPasteboard();
    EXPECT_TRUE(rig.engine->history().isEmpty());
    EXPECT_EQ(rig.engine->lastSkip(), std::nullopt);
}

TEST(VaviEnginePauseTest, PausingWithTheStoredEndWritesNothing)
{
    Rig rig(WithStore::yes);
    const QString defaults = rig.folder + u"/defaults.conf"_s;
    const kit::Date end = rig.clock->now().adding(600);
    rig.engine->capture().pause(end);
    rig.engine->flushSaves();
    ASSERT_TRUE(QFileInfo::exists(defaults));
    // With the file gone, any later write would create it again, which makes its absence proof
    // that the second pause wrote nothing.
    ASSERT_TRUE(QFile::remove(defaults));
    rig.engine->capture().pause(end);
    // Without this flush a write still waiting its turn could be missed by the check below.
    rig.engine->flushSaves();
    EXPECT_FALSE(QFileInfo::exists(defaults));
}

} // namespace
