/*
 * Runs a meeting from a fake store through the agenda into QML and back out as launcher calls. The
 * agenda is demanded and has read its events before the snippet is loaded, so bindings find the
 * first event at once; the month source gets no demand and must stay idle. The view then hands an
 * event's id back, and the agenda opens its call link or the calendar application.
 */
#include "kit/widgets/calendar/qml/CalendarQmlModule.h"
#include "kit/widgets/calendar/qml/CalendarSourceTypes.h"

#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeEventStore.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/calendar/CalendarFixtures.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTest>

using namespace Qt::StringLiterals;

// A view holds the agenda typed, reads its events and access, and acts on an event by its id.
TEST(CalendarSourceTypes, ViewsReadTheSourcesTypedAndActOnEventsById)
{
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    const kit::LocalCalendar utc = calendarOf("en_US", "UTC");
    // The fixed time puts the meeting at 10:00 to 10:30 on the same day, still ahead of the clock.
    platform::FakeClock clock(kit::Date::fromDateTime(QDateTime(QDate(2026, 10, 20), QTime(9, 0), QTimeZone::utc())));
    platform::ManualScheduler scheduler(clock);
    platform::FakeEventStore store;
    platform::FakeAppLauncher launcher;
    FakeCalendarTriggers triggers(scheduler);
    kit::CalendarEvent meeting;
    meeting.uid = u"m"_s;
    meeting.title = u"Planning"_s;
    meeting.location = u"https://meet.google.com/abc-defg-hij"_s;
    meeting.start = clock.now().adding(3600);
    meeting.end = clock.now().adding(5400);
    store.setEvents({meeting});
    kit::CalendarAgenda agenda(store, scheduler, clock, [utc] { return utc; }, launcher, triggers.triggers());
    kit::CalendarMonthEvents month(store, scheduler, clock, [utc] { return utc; }, launcher, triggers.triggers());
    agenda.demand(u"view.A"_s, true);
    // qWaitFor keeps the event loop turning while it waits, up to 5 seconds, so a read that
    // finishes through the loop can arrive.
    ASSERT_TRUE(QTest::qWaitFor([&agenda] { return agenda.hasRead(); }, 5000));

    QQmlEngine engine;
    kit::CalendarQmlModule::install(engine);
    // Named apart from the snippet's own property: a binding of agenda to agenda would find the
    // property itself, not the context value.
    engine.rootContext()->setContextProperty(u"host"_s, &agenda);
    engine.rootContext()->setContextProperty(u"hostMonth"_s, &month);
    QQuickWindow window;
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.Calendar\n"_s};
    QQuickItem *root = snippets.load(uR"(Item {
        property CalendarAgenda agenda: host
        property CalendarMonthEvents month: hostMonth
        property CalendarEventSource either: hostMonth
        property string access: agenda.access
        property var first: agenda.events[0]
        property bool running: agenda.isRunning && !month.isRunning
        function join() { agenda.joinCall(first.id); agenda.joinCall("nothing@0.0"); agenda.openEvent(first.id) }
    })"_s);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->property("access").toString(), u"granted"_s);
    EXPECT_TRUE(root->property("running").toBool());
    EXPECT_NE(root->property("either").value<QObject *>(), nullptr);
    const QVariantMap first = root->property("first").toMap();
    EXPECT_EQ(first.value(u"title"_s).toString(), u"Planning"_s);
    EXPECT_EQ(first.value(u"start"_s).toDateTime(), meeting.start->toDateTime());
    EXPECT_EQ(first.value(u"callSymbol"_s).toString(),
              kit::AgendaCall::symbol(kit::AgendaCallService::googleMeet));
    EXPECT_FALSE(first.contains(u"location"_s)) << "a place that is only a link is not shown";

    // Sets a default application for text/calendar before join runs, so openEvent has one to
    // launch.
    launcher.install(u"Calendar"_s, u"org.gnome.Calendar.desktop"_s);
    launcher.defaults.insert(u"text/calendar"_s, u"org.gnome.Calendar.desktop"_s);
    QMetaObject::invokeMethod(root, "join");
    // One link although joinCall ran twice: the unknown id is ignored. The single launch below
    // comes from openEvent.
    EXPECT_EQ(launcher.opened, QList<QUrl>{QUrl(u"https://meet.google.com/abc-defg-hij"_s)});
    EXPECT_EQ(launcher.launched.size(), 1);
}
