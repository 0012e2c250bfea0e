#pragma once

#include "kit/files/UserDefaults.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/focus/PomodoroEngine.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClockChanges.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/TestEnvironment.h"

#include <memory>

// What a pomodoro engine is made with in the tests: a manual scheduler on the test's clock,
// system events sent by hand, real defaults in a fresh folder, and day keys in UTC.
struct PomodoroSurroundings {
    explicit PomodoroSurroundings(platform::FakeClock &testClock) : clock(testClock), scheduler(testClock) {}

    std::unique_ptr<kit::PomodoroEngine> makeEngine(const QString &key)
    {
        return std::make_unique<kit::PomodoroEngine>(defaults, key, clock, scheduler, activity, clockChanges,
                                                     [] { return QTimeZone::utc(); });
    }

    platform::FakeClock &clock;
    platform::ManualScheduler scheduler;
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeClockChanges clockChanges;
    kit::UserDefaults defaults{
        kit::UserDefaults::atPath(testenv::freshFolder(QStringLiteral("pomodoro")) + QStringLiteral("/app.orlanthe.test.conf"))};
};
