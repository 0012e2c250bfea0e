/*
 * Loads two demand items in QML and follows how each one registers with the agenda under its own
 * key. A demand stands while its item is both visible and active; either one turning false, or the
 * item being destroyed, withdraws it. The agenda is set as a context property before the snippet
 * is loaded, because the snippet's bindings look it up by name.
 */
#include "kit/widgets/calendar/qml/CalendarAgendaDemand.h"
#include "kit/widgets/calendar/qml/CalendarQmlModule.h"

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

using namespace Qt::StringLiterals;

TEST(CalendarAgendaDemand, HoldsOneKeyOfItsOwnWhileShownAndActive)
{
    // The backend must be chosen before the first window is set up; the software one needs no GPU.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::FakeEventStore store;
    platform::FakeAppLauncher launcher;
    FakeCalendarTriggers triggers(scheduler);
    // Declared before the engine and window, so it outlives the items that refer to it; a context
    // property does not hand over ownership.
    kit::CalendarAgenda agenda(store, scheduler, clock, [] { return calendarOf("en_US", "UTC"); }, launcher,
                               triggers.triggers());

    QQmlEngine engine;
    kit::CalendarQmlModule::install(engine);
    engine.rootContext()->setContextProperty(u"agenda"_s, &agenda);
    QQuickWindow window;
    window.resize(200, 200);
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.Calendar\n"_s};
    QQuickItem *root = snippets.load(uR"(Item {
        CalendarAgendaDemand { objectName: "first"; source: agenda }
        CalendarAgendaDemand { objectName: "second"; source: agenda; active: false }
    })"_s);
    ASSERT_TRUE(root);
    auto *first = qobject_cast<kit::CalendarAgendaDemand *>(testenv::ViewSnippets::child(root, u"first"_s));
    auto *second = qobject_cast<kit::CalendarAgendaDemand *>(testenv::ViewSnippets::child(root, u"second"_s));
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(first->key().startsWith(u"view."_s));
    // Upper-casing the key and restoring its prefix leaves it unchanged, so nothing after the
    // prefix may be lower case.
    EXPECT_EQ(first->key(), first->key().toUpper().replace(u"VIEW."_s, u"view."_s));
    EXPECT_NE(first->key(), second->key());
    EXPECT_TRUE(agenda.holds(first->key()));
    EXPECT_FALSE(agenda.holds(second->key())) << "an inactive view demands nothing";
    EXPECT_EQ(agenda.demandCount(), 1);
    EXPECT_TRUE(agenda.isRunning());

    // Hidden: removed; `active` turned while hidden changes nothing; shown again with the same key.
    const QString key = first->key();
    first->setVisible(false);
    EXPECT_FALSE(agenda.holds(key));
    second->setVisible(false);
    // Active alone is not enough: the demand appears when the item is shown again below.
    second->setActive(true);
    EXPECT_FALSE(agenda.holds(second->key()));
    first->setVisible(true);
    EXPECT_EQ(first->key(), key);
    EXPECT_TRUE(agenda.holds(key));
    second->setVisible(true);
    EXPECT_TRUE(agenda.holds(second->key()));
    second->setActive(false);
    EXPECT_FALSE(agenda.holds(second->key()));
    EXPECT_EQ(agenda.demandCount(), 1);

    snippets.clear();
    EXPECT_EQ(agenda.demandCount(), 0) << "an item that goes takes its demand with it";
}
