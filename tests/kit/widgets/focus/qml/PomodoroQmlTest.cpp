/*
 * Checks the QML face of the pomodoro engine, where runs are addressed by id text and handed out
 * as maps. Calls pass through to the engine, which creates a run when one is first changed, and
 * what it holds is read back through run() and timeline().
 */
#include "kit/widgets/focus/qml/PomodoroQml.h"

#include "kit/foundation/UuidText.h"

#include "tests/kit/widgets/focus/PomodoroSurroundings.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

// Views drive runs by the text of their ids; texts and phase names that do not read change nothing.
TEST(PomodoroQml, DrivesRunsByIdText)
{
    platform::FakeClock clock;
    PomodoroSurroundings world(clock);
    const std::unique_ptr<kit::PomodoroEngine> made = world.makeEngine(u"runs"_s);
    kit::PomodoroEngine &engine = *made;
    kit::PomodoroQml pomodoro(engine, clock);
    QSignalSpy changes(&pomodoro, &kit::PomodoroQml::runsChanged);

    const QString id = u"0F000000-0000-4000-8000-000000000001"_s;
    // One text is no UUID at all; the other is a valid UUID in braces, a form that is refused
    // here.
    for (const QString &bad : {u"nope"_s, u"{0F000000-0000-4000-8000-000000000001}"_s}) {
        pomodoro.toggle(bad);
        pomodoro.setMinutes(40, u"focus"_s, bad);
    }
    // A good id with an unknown phase must not leave an empty run behind either.
    pomodoro.setMinutes(40, u"nap"_s, id);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_TRUE(engine.runs().empty());

    pomodoro.setMinutes(40, u"shortBreak"_s, id);
    pomodoro.toggle(id);
    // After 60.2 s of a 1500 s focus 1439.8 s are left, which rounds up to 1440.
    clock.advance(60.2);
    const QVariantMap run = pomodoro.run(id);
    EXPECT_EQ(run.value(u"phase"_s), u"focus"_s);
    EXPECT_EQ(run.value(u"title"_s), u"Focus"_s);
    EXPECT_EQ(run.value(u"secondsLeft"_s).toLongLong(), 1440);
    EXPECT_EQ(run.value(u"shortBreakMinutes"_s).toLongLong(), 40);
    EXPECT_EQ(run.value(u"round"_s).toLongLong(), 1);
    EXPECT_TRUE(run.value(u"isRunning"_s).toBool());
    EXPECT_FALSE(run.value(u"pausedLeft"_s).isValid());
    // Setting the minutes and starting give one signal each; time passing and reading the run give
    // none.
    EXPECT_EQ(changes.count(), 2);

    const QVariantList timeline = pomodoro.timeline(id, 5);
    ASSERT_EQ(timeline.size(), 3);
    EXPECT_EQ(timeline[1].toMap().value(u"phase"_s), u"shortBreak"_s);
    // The third entry is the end of the break, which lasts the 40 minutes set above: 2400 s after
    // the focus ends.
    EXPECT_EQ(timeline[2].toMap().value(u"at"_s).toDateTime(), engine.run(*kit::uuidFromText(id)).endsAt->adding(2400).toDateTime());

    pomodoro.remove(id);
    EXPECT_TRUE(engine.runs().empty());
}
