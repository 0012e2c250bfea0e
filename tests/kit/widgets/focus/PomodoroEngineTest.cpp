/*
 * Runs the Pomodoro engine on real defaults with time moved by hand. A toggle starts or pauses a
 * run, and one alarm serves the running ones together; when it fires, the engine saves the runs
 * and then tells the owner through the phase-end callback. A phase found long over on waking or
 * loading is settled without that notice. The defaults hold just the runs that differ from a fresh
 * one, and the key goes when none is left.
 */
#include "kit/widgets/focus/PomodoroEngine.h"

#include "kit/foundation/UuidText.h"

#include "tests/kit/widgets/focus/PomodoroSurroundings.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

using kit::PomodoroEngine;
using kit::PomodoroPhase;
using kit::PomodoroRun;
using Notifying = PomodoroEngine::Notifying;

const QString key = u"pomodoro"_s;

QUuid runID(int n)
{
    return QUuid::fromString(u"0F000000-0000-4000-8000-%1"_s.arg(n, 12, 10, QChar(u'0')));
}

// `phase` is the one that ended, while `run` is the state after it, so the end of a focus comes
// with a run already in its break.
struct PhaseEnd {
    QUuid id;
    PomodoroPhase phase;
    PomodoroRun run;
    // What the defaults held when the owner was told.
    QJsonObject stored;
};

// An engine over real defaults in a fresh folder, on a manual scheduler and fake system events.
class PomodoroEngineTest : public ::testing::Test {
protected:
    // Built on first use, so a test can fill the defaults before the engine loads them. After
    // m_engine.reset() the next call builds a new engine from what was stored.
    PomodoroEngine &engine()
    {
        if (!m_engine) {
            m_engine = m_world.makeEngine(key);
            m_engine->setOnPhaseEnd([this](const QUuid &id, PomodoroPhase phase, const PomodoroRun &run) {
                m_ends.append({id, phase, run, stored()});
            });
        }
        return *m_engine;
    }

    // A missing key gives an empty object. QJsonObject lists its keys sorted, whichever run was
    // started first.
    QJsonObject stored() const
    {
        return QJsonDocument::fromJson(m_defaults->data(key).value_or(QByteArray())).object();
    }

    platform::FakeClock m_clock;
    PomodoroSurroundings m_world{m_clock};
    platform::ManualScheduler &m_scheduler = m_world.scheduler;
    platform::FakeActivitySource &m_source = m_world.source;
    platform::FakeClockChanges &m_clockChanges = m_world.clockChanges;
    kit::UserDefaults *m_defaults = &m_world.defaults;
    std::unique_ptr<PomodoroEngine> m_engine;
    QList<PhaseEnd> m_ends;
};

} // namespace

TEST_F(PomodoroEngineTest, AlarmEndsPhasesOnTimeAfterSaving)
{
    const kit::Date start = m_clock.now();
    // Started in reverse, so the ends checked below show that they come in the order of the ids
    // and not of the starts.
    engine().toggle(runID(2));
    engine().toggle(runID(1));
    EXPECT_EQ(m_scheduler.waiting(), 1);
    // One shot, 0.05 s after the focus ends, and allowed to come a tenth of a second late.
    const std::optional<kit::ScheduledWork::Plan> alarm = engine().alarmPlan();
    ASSERT_TRUE(alarm);
    EXPECT_NEAR(alarm->seconds, 1500.05, 1e-6);
    EXPECT_EQ(alarm->tolerance, 0.1);
    EXPECT_FALSE(alarm->repeats);
    EXPECT_EQ(stored().keys(), (QStringList{u"0F000000-0000-4000-8000-000000000001"_s, u"0F000000-0000-4000-8000-000000000002"_s}));

    m_scheduler.advance(1500.0);
    EXPECT_TRUE(m_ends.isEmpty());
    m_scheduler.advance(0.05);
    ASSERT_EQ(m_ends.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const PhaseEnd &end = m_ends[i];
        EXPECT_EQ(end.id, runID(i + 1));
        EXPECT_EQ(end.phase, PomodoroPhase::focus);
        EXPECT_EQ(end.run.phase, PomodoroPhase::shortBreak);
        EXPECT_TRUE(end.run.isRunning());
        // The session ends when the alarm fired, at 1500.05 s, not at the planned 1500.
        EXPECT_EQ(end.run.sessions.front().end, start.adding(1500.05));
        // The snapshot was taken inside the callback, so finding the break in it proves that
        // saving comes first.
        EXPECT_EQ(end.stored.value(kit::uuidText(end.id)).toObject().value(u"phase"_s), u"shortBreak"_s);
    }
    // The breaks end together too, through one alarm again, and leave focus idle.
    EXPECT_EQ(m_scheduler.waiting(), 1);
    m_scheduler.advance(300.05);
    EXPECT_EQ(m_ends.size(), 4);
    EXPECT_EQ(m_scheduler.waiting(), 0);
    EXPECT_EQ(engine().alarmPlan(), std::nullopt);
    EXPECT_FALSE(engine().run(runID(1)).isActive());
}

TEST_F(PomodoroEngineTest, WakeAndClockChangesSettleDueRuns)
{
    const kit::Date start = m_clock.now();
    engine().toggle(runID(1));
    engine().toggle(runID(2));
    // The second toggle pauses this run, which leaves it without an end to settle.
    engine().toggle(runID(2));
    m_source.send(kit::ActivitySource::Event::willSleep);
    // Only the clock moves and the scheduler does not, as in a sleep, so the wake finds the focus
    // 1800 s past its end. The session is recorded at the planned end, start + 1500, and the break
    // is left unstarted.
    m_clock.advance(1500 + 1800);
    m_source.send(kit::ActivitySource::Event::didWake);
    const PomodoroRun late = engine().run(runID(1));
    EXPECT_EQ(late.phase, PomodoroPhase::shortBreak);
    EXPECT_FALSE(late.isActive());
    EXPECT_EQ(late.sessions.front().end, start.adding(1500));
    EXPECT_TRUE(m_ends.isEmpty());
    EXPECT_EQ(m_scheduler.waiting(), 0);

    // The clock set forward past an end: that phase ends at once, on time by the new clock.
    engine().toggle(runID(1));
    m_clock.advance(300 + 60);
    m_clockChanges.set();
    ASSERT_EQ(m_ends.size(), 1);
    EXPECT_EQ(m_ends.front().phase, PomodoroPhase::shortBreak);
    // The paused run was never touched.
    EXPECT_TRUE(engine().run(runID(2)).isPaused());
}

TEST_F(PomodoroEngineTest, ResumingWithNothingLeftEndsAtOnce)
{
    PomodoroRun paused = PomodoroRun::make({});
    paused.pausedLeft = 0;
    engine().setRuns({{runID(1), paused}});
    engine().toggle(runID(1));
    // With 0 s left the end is the present moment, yet the phase still ends through the alarm 0.05
    // s later.
    EXPECT_EQ(engine().run(runID(1)).endsAt, m_clock.now());
    m_scheduler.advance(0.05);
    ASSERT_EQ(m_ends.size(), 1);
    EXPECT_EQ(m_ends.front().phase, PomodoroPhase::focus);
}

TEST_F(PomodoroEngineTest, StoresOnlyRunsThatDifferFromTheDefault)
{
    QSignalSpy changes(&engine(), &PomodoroEngine::runsChanged);
    EXPECT_EQ(engine().run(runID(1)), PomodoroRun{});
    EXPECT_TRUE(engine().runs().empty());
    EXPECT_EQ(changes.count(), 0);

    engine().toggle(runID(1));
    engine().setMinutes(40, PomodoroPhase::focus, runID(2));
    EXPECT_EQ(stored().size(), 2);
    // The run stays in runs() but equals the default again, so only the one with 40 minutes
    // remains stored.
    engine().reset(runID(1));
    EXPECT_EQ(engine().runs().size(), 2);
    EXPECT_EQ(stored().keys(), QStringList{u"0F000000-0000-4000-8000-000000000002"_s});
    engine().setMinutes(25, PomodoroPhase::focus, runID(2));
    EXPECT_FALSE(m_defaults->contains(key));

    // A new engine reads back what was stored, and skipped phases survive the trip.
    engine().skip(runID(3));
    m_engine.reset();
    EXPECT_EQ(engine().run(runID(3)).phase, PomodoroPhase::shortBreak);
    // Only run 3 was stored, so the new engine knows nothing of runs 1 and 2.
    EXPECT_EQ(engine().runs().size(), 1);
}

TEST_F(PomodoroEngineTest, KeepOnlyAndRemove)
{
    engine().toggle(runID(1));
    engine().toggle(runID(2));
    QSignalSpy changes(&engine(), &PomodoroEngine::runsChanged);
    // Covering every run changes nothing, not even what another writer left in the defaults.
    m_defaults->remove(key);
    // If this call saved although it drops nothing, the key removed above would be back.
    engine().keepOnly({runID(1), runID(2), runID(3)});
    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(m_defaults->contains(key));

    engine().keepOnly({runID(2)});
    EXPECT_EQ(engine().runs().size(), 1);
    EXPECT_EQ(stored().size(), 1);
    engine().keepOnly({});
    EXPECT_TRUE(engine().runs().empty());
    EXPECT_FALSE(m_defaults->contains(key));
    EXPECT_EQ(m_scheduler.waiting(), 0);

    engine().toggle(runID(4));
    engine().remove(runID(4));
    // Removing an id the engine does not know changes nothing.
    engine().remove(runID(5));
    EXPECT_TRUE(engine().runs().empty());
    EXPECT_EQ(m_scheduler.waiting(), 0);
}

TEST_F(PomodoroEngineTest, LoadsWhatItCanReadAndSettlesSilently)
{
    // This end lies before the fake clock's time, so the focus is already over when it is loaded.
    const QByteArray running = R"({"phase": "focus", "duration": 1500, "endsAt": 725000000})";
    struct Case {
        const char *name;
        QByteArray data;
        qsizetype runs;
    };
    // Spaces before "{}" are valid JSON, so the ten megabytes are turned down for their size, and
    // an id in braces is not accepted as a key. In the last case the entry that is an array is
    // dropped and the two others stay, hence 2.
    const QList<Case> cases = {
        {"not JSON", "{\"0F000000", 0},
        {"an array", "[1, 2]", 0},
        {"ten megabytes", QByteArray(10 * 1024 * 1024, ' ') + "{}", 0},
        {"keys that are no ids", R"({"run": {}, "{0F000000-0000-4000-8000-000000000001}": {}})", 0},
        {"strings for numbers and an entry that is no object",
         R"({"0F000000-0000-4000-8000-000000000001": {"duration": "5", "finished": "2", "count": 3, "day": "2024-01-03"},
             "0f000000-0000-4000-8000-000000000002": [], "0F000000-0000-4000-8000-000000000003": )" + running + "}",
         2},
    };
    for (const Case &c : cases) {
        m_engine.reset();
        m_ends.clear();
        m_defaults->setData(key, c.data);
        EXPECT_EQ(engine().runs().size(), c.runs) << c.name;
        // Data that yields no run is removed from the defaults rather than left there.
        EXPECT_EQ(m_defaults->contains(key), c.runs > 0) << c.name;
        EXPECT_TRUE(m_ends.isEmpty()) << c.name;
    }
    // The run whose focus ended while no engine ran was settled, late, and stored so.
    const PomodoroRun settled = engine().run(runID(3));
    EXPECT_EQ(settled.phase, PomodoroPhase::shortBreak);
    EXPECT_EQ(settled.count, 1);
    EXPECT_EQ(stored().value(u"0F000000-0000-4000-8000-000000000003"_s).toObject().value(u"phase"_s), u"shortBreak"_s);
    // The string "5" is not taken for a duration, which falls back to 1500 s, while the count
    // beside it is kept: one bad field does not cost the whole run.
    EXPECT_EQ(engine().run(runID(1)).count, 3);
    EXPECT_EQ(engine().run(runID(1)).duration, 1500);
}
