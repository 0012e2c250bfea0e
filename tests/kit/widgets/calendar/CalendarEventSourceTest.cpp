/*
 * Checks the source that keeps calendar events current while views need them. A view demands it by
 * key: the first demand starts it and a read, and two seconds after the last key is removed it
 * stops. Store changes, midnight, a set clock, a new zone and waking each cause another read while
 * it runs. Time moves through a manual scheduler, but reads finish on their own queue, so the
 * tests first advance time and then wait for answers. Demo events replace the store and block both
 * reads and launches.
 */
#include "kit/widgets/calendar/CalendarEventSource.h"

#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEventStore.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

#include <QTest>

using kit::AgendaAccess;
using kit::CalendarEvent;
using kit::Date;
using namespace Qt::StringLiterals;

namespace {

// Must stay above the afternoon constant, which is computed from it; constants in one source file
// are initialised from top to bottom.
const kit::LocalCalendar berlin = calendarOf("de_DE", "Europe/Berlin");

CalendarEvent event(const char *uid, Date start)
{
    CalendarEvent made;
    made.uid = QString::fromLatin1(uid);
    made.title = QString::fromLatin1(uid);
    made.start = start;
    made.end = start.adding(1800);
    return made;
}

// A source over a fake store, moved by hand; reads still run on the reader's queue, so the
// tests wait for their answers (never for a delay).
const Date afternoon = clock(berlin, QDate(2026, 10, 20), QTime(15, 0));

// The order of the members matters: the scheduler is built from the clock and the triggers from
// the scheduler, and the source, created from all of them, comes last and is therefore destroyed
// first.
struct SourceRig {
    platform::FakeClock clock{afternoon};
    platform::ManualScheduler scheduler{clock};
    platform::FakeEventStore store;
    platform::FakeAppLauncher launcher;
    FakeCalendarTriggers triggers{scheduler};
    std::unique_ptr<kit::CalendarEventSource> source;

    explicit SourceRig(bool month = false)
    {
        // One event an hour after the starting time, so a successful agenda read gives exactly one
        // event.
        store.setEvents({event("today", clock.now().adding(3600))});
        if (month)
            source = std::make_unique<kit::CalendarMonthEvents>(store, scheduler, clock, [] { return berlin; }, launcher,
                                                                 triggers.triggers());
        else
            source = std::make_unique<kit::CalendarAgenda>(store, scheduler, clock, [] { return berlin; }, launcher,
                                                            triggers.triggers());
    }

    // Lets every answer already asked for come back.
    bool settle(int reads)
    {
        // Waits for an exact number of started reads with none under way. One read too many makes
        // it fail after five seconds, just like one too few.
        return QTest::qWaitFor([this, reads] { return source->readsStarted() == reads && !source->isReading(); }, 5000);
    }
};

} // namespace

TEST(CalendarEventSource, RunsWhileDemandedAndStopsTwoSecondsAfterTheLastDemand)
{
    SourceRig rig;
    kit::CalendarEventSource &source = *rig.source;
    source.demand(u"view.B"_s, false);
    EXPECT_FALSE(source.isRunning()) << "removing an absent key while none is held does nothing";
    // No stop timer may be left waiting either, since nothing was started.
    EXPECT_EQ(rig.scheduler.waiting(), 0);

    source.demand(u"view.A"_s, true);
    source.demand(u"view.A"_s, true);
    EXPECT_TRUE(source.isRunning());
    ASSERT_TRUE(rig.settle(1));
    ASSERT_TRUE(QTest::qWaitFor([&source] { return source.hasRead(); }, 5000));
    EXPECT_EQ(source.events().size(), 1);

    // The same key twice counts once: one removal lets it linger, a return keeps it running
    // without a read while access is granted.
    source.demand(u"view.A"_s, false);
    // One second into the two-second delay the key returns. The next step reaches 2.5 seconds
    // after the removal, so the source would have stopped by now if the return had not cancelled
    // the stop.
    rig.scheduler.advance(1.0);
    source.demand(u"view.A"_s, true);
    rig.scheduler.advance(1.5);
    EXPECT_TRUE(source.isRunning());
    EXPECT_EQ(source.readsStarted(), 1);

    // Back while access is missing: one read.
    rig.store.setAccess(AgendaAccess::denied);
    // The source does not notice the new access state by itself; the store's change signal makes
    // it read again and find out.
    rig.store.change();
    ASSERT_TRUE(rig.settle(2));
    ASSERT_TRUE(QTest::qWaitFor([&source] { return source.access() == AgendaAccess::denied; }, 5000));
    source.demand(u"view.A"_s, false);
    // Returning within the delay starts a read this time, because access is denied; with access
    // granted the same step above started none.
    source.demand(u"view.A"_s, true);
    ASSERT_TRUE(rig.settle(3));

    source.demand(u"view.A"_s, false);
    // 1.9 seconds is just inside the delay and 1.9 + 0.2 = 2.1 is past it.
    rig.scheduler.advance(1.9);
    EXPECT_TRUE(source.isRunning());
    rig.scheduler.advance(0.2);
    EXPECT_FALSE(source.isRunning());
    EXPECT_TRUE(source.hasRead()) << "a stop keeps what was read";
    rig.store.change();
    EXPECT_EQ(source.readsStarted(), 3) << "a stopped source reads nothing";
}

TEST(CalendarEventSource, ChangesDuringAReadMakeOneMoreReadAndAStopDropsTheReadInFlight)
{
    SourceRig rig;
    kit::CalendarEventSource &source = *rig.source;
    source.demand(u"view.A"_s, true);
    // The first read is still under way, so the five changes are remembered as one: two reads in
    // total, not six.
    for (int i = 0; i < 5; ++i)
        rig.store.change();
    ASSERT_TRUE(rig.settle(2));
    EXPECT_EQ(source.readsStarted(), 2);

    SourceRig stopped;
    stopped.source->demand(u"view.A"_s, true);
    stopped.source->demand(u"view.A"_s, false);
    // Exactly two seconds are enough to stop. The test has not waited for any answer before this,
    // so the first read's answer is still to come when the source stops.
    stopped.scheduler.advance(2.0);
    EXPECT_FALSE(stopped.source->isRunning());
    // An access question queued after the read is answered after it.
    stopped.store.setAccess(AgendaAccess::notAsked);
    stopped.source->requestAccess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.source->access() == AgendaAccess::notAsked; }, 5000));
    EXPECT_EQ(stopped.source->readsStarted(), 1);
    EXPECT_FALSE(stopped.source->hasRead()) << "the answer of a read from before the stop is dropped";
}

TEST(CalendarEventSource, MidnightReadsAgainAndMovesTheMonth)
{
    SourceRig rig(true);
    // Set before the first demand, so that the first read is for October and midnight is one
    // minute away.
    rig.clock.setNow(clock(berlin, QDate(2026, 10, 31), QTime(23, 59, 0)));
    rig.store.setEvents({event("january", clock(berlin, QDate(2027, 1, 15), QTime(9, 0)))});
    kit::CalendarEventSource &source = *rig.source;
    source.demand(u"view.A"_s, true);
    ASSERT_TRUE(rig.settle(1));
    ASSERT_TRUE(QTest::qWaitFor([&source] { return source.hasRead(); }, 5000));
    EXPECT_TRUE(source.events().isEmpty()) << "October's grid ends with December";
    rig.scheduler.advance(60.0);
    // After 60 seconds the clock shows midnight exactly and nothing has been read yet. The read
    // follows one second later, when the date has surely changed.
    EXPECT_EQ(source.readsStarted(), 1);
    rig.scheduler.advance(1.0);
    ASSERT_TRUE(rig.settle(2));
    // The month is now November, whose range reaches far enough to include 15 January.
    ASSERT_TRUE(QTest::qWaitFor([&source] { return source.events().size() == 1; }, 5000));
}

TEST(CalendarEventSource, ASetClockANewZoneAndAWakeReadAgainAndMoveMidnight)
{
    // Three different signals that must have the same effect. The wake case sends sleep first, as
    // a real wake follows a sleep.
    const struct {
        const char *name;
        std::function<void(FakeCalendarTriggers &)> send;
    } cases[] = {
        {"clock set", [](FakeCalendarTriggers &t) { t.clockSet.set(); }},
        {"zone changed", [](FakeCalendarTriggers &t) { t.zoneChanged.set(); }},
        {"woke",
         [](FakeCalendarTriggers &t) {
             t.system.send(kit::ActivitySource::Event::willSleep);
             t.system.send(kit::ActivitySource::Event::didWake);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SourceRig rig;
        kit::CalendarEventSource &source = *rig.source;
        // Sent before any demand, the signal must not start a read; the same signal is sent again
        // below while the source runs.
        c.send(rig.triggers);
        EXPECT_EQ(source.readsStarted(), 0) << "a stopped source reads nothing";
        source.demand(u"view.A"_s, true);
        ASSERT_TRUE(rig.settle(1));

        // The clock goes back to a minute before the last midnight: the read it makes arms the
        // next midnight from the new time, not the one armed before.
        rig.clock.setNow(clock(berlin, QDate(2026, 10, 19), QTime(23, 59, 0)));
        c.send(rig.triggers);
        ASSERT_TRUE(rig.settle(2));
        rig.scheduler.advance(61.0);
        ASSERT_TRUE(rig.settle(3));
    }
}

TEST(CalendarEventSource, DemoReplacesTheCalendarAndAccessIsLookedAtAgain)
{
    SourceRig rig;
    kit::CalendarEventSource &source = *rig.source;
    const Date now = rig.clock.now();
    kit::AgendaEvent late = timedEvent("b", now.adding(7200), now.adding(9000), "Late");
    kit::AgendaEvent early = timedEvent("a", now.adding(600), now.adding(1200), "Early");
    // Passed in the wrong order on purpose: demo events are sorted like those from a store, and
    // they count as read although no read took place.
    source.setDemo(QList<kit::AgendaEvent>{late, early});
    source.setDemoClockOffset(3600);
    // The offset moves the time the source reports, by 3600 seconds here, and leaves the clock
    // itself alone.
    EXPECT_EQ(source.clock(now), now.adding(3600));
    EXPECT_EQ(source.access(), AgendaAccess::granted);
    ASSERT_EQ(source.events().size(), 2);
    EXPECT_EQ(source.events().constFirst().title, u"Early"_s);
    EXPECT_TRUE(source.hasRead());
    source.demand(u"view.A"_s, true);
    EXPECT_EQ(source.readsStarted(), 0) << "no reads in demo mode";

    // Leaving demo mode clears the offset and the demo's read state. The key demanded during the
    // demo is still held, so a real read starts without a new demand.
    source.setDemo(std::nullopt);
    EXPECT_EQ(source.demoClockOffset(), 0);
    EXPECT_EQ(source.clock(now), now);
    EXPECT_FALSE(source.hasRead());
    ASSERT_TRUE(rig.settle(1));

    // Asked while stopped, access is looked at again and nothing is read.
    SourceRig stopped;
    stopped.store.setAccess(AgendaAccess::notAsked);
    stopped.source->requestAccess();
    ASSERT_TRUE(QTest::qWaitFor([&] { return stopped.source->access() == AgendaAccess::notAsked; }, 5000));
    EXPECT_EQ(stopped.source->readsStarted(), 0);
}

TEST(CalendarEventSource, EventsOpenTheCalendarApplicationAndCallsTheirAddress)
{
    SourceRig rig;
    kit::CalendarEventSource &source = *rig.source;
    kit::AgendaEvent meeting = timedEvent("m", afternoon, afternoon.adding(1800), "Meeting");
    // The address alone is enough for joining; the service is left at its default.
    meeting.call = kit::AgendaCall{.url = u"https://meet.example.com/abc"_s};

    source.openCalendarApp();
    EXPECT_TRUE(rig.launcher.launched.isEmpty()) << "no calendar application installed";
    rig.launcher.install(u"Calendar"_s, u"org.gnome.Calendar.desktop"_s);
    // Installing the application is one step and making it the default for calendar files another;
    // the test does both before it expects a launch.
    rig.launcher.defaults.insert(u"text/calendar"_s, u"org.gnome.Calendar.desktop"_s);
    source.openEvent(meeting);
    source.joinCall(meeting);
    // Opening an event brings the calendar application to the front and joining opens the call's
    // address. The single launch shows that joining does not start the calendar as well.
    EXPECT_EQ(rig.launcher.launched,
              (QList<std::pair<QString, kit::AppLauncher::Activation>>{
                  {u"org.gnome.Calendar.desktop"_s, kit::AppLauncher::Activation::toFront}}));
    EXPECT_EQ(rig.launcher.opened, QList<QUrl>{QUrl(u"https://meet.example.com/abc"_s)});

    source.setDemo(QList<kit::AgendaEvent>{meeting});
    source.openEvent(meeting);
    source.joinCall(meeting);
    // Both counts are unchanged from before the demo, so neither action reached the launcher.
    EXPECT_EQ(rig.launcher.launched.size(), 1) << "nothing opens in demo mode";
    EXPECT_EQ(rig.launcher.opened.size(), 1);
}
