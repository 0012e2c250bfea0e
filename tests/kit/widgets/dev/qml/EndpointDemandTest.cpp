/*
 * Checks that an endpoint demand item passes its address list to the watch while it is on screen
 * and withdraws it when hidden or destroyed. The checker holds every call until the test answers,
 * so the outstanding calls show which addresses the watch asked for. Answers flow back through the
 * watch's states into a QML binding, which the first part of the test reads.
 */
#include "kit/widgets/dev/qml/EndpointDemand.h"
#include "kit/widgets/dev/qml/DevQmlModule.h"

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/dev/health/EndpointWatch.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/dev/health/HeldChecker.h"
#include "tests/support/ViewSnippets.h"

#include <gtest/gtest.h>

#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>

using namespace Qt::StringLiterals;

namespace {

// The checker and clock come before the watch that uses them, and the engine and snippets come
// after it, so the QML items are destroyed while the watch still lives.
struct EndpointDemandRig {
    bool software = (QQuickWindow::setGraphicsApi(QSGRendererInterface::Software), true);
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    testenv::HeldChecker checker;
    kit::EndpointWatch watch{checker, activity, clock};
    QQmlEngine engine;
    QQuickWindow window;
    testenv::ViewSnippets snippets{engine, window, u"import QtQuick\nimport Pellmar.Dev\n"_s};

    EndpointDemandRig()
    {
        kit::DevQmlModule::install(engine);
        engine.rootContext()->setContextProperty(u"endpoints"_s, &watch);
        window.resize(200, 200);
    }

    // Ends the held calls with a successful status at the fake time, so the next look at the
    // checker shows only newer ones.
    void answer() { checker.answerAll({.date = clock.now(), .status = 200, .latency = 0.01}); }
};

TEST(EndpointDemand, HandsTheWatchItsAddressesWhileShown)
{
    EndpointDemandRig rig;
    // The verdict binding falls back to "Checking" while the watch has no state for the address,
    // and takes the state's label once there is one.
    QQuickItem *root = rig.snippets.load(uR"(Item {
        property EndpointWatch watch: endpoints
        property var health: watch.states["https://a.example/"]
        property string verdict: health ? health.label : "Checking"
        EndpointDemand { objectName: "demand"; monitor: endpoints; addresses: ["https://a.example/"] }
    })"_s);
    ASSERT_TRUE(root);
    auto *demand = qobject_cast<kit::EndpointDemand *>(testenv::ViewSnippets::child(root, u"demand"_s));
    ASSERT_TRUE(demand);
    EXPECT_TRUE(demand->holds());
    EXPECT_EQ(rig.checker.urls(), QStringList{u"https://a.example/"_s});
    EXPECT_EQ(root->property("verdict").toString(), u"Checking"_s);
    rig.answer();
    EXPECT_EQ(root->property("verdict").toString(), u"Up"_s);

    // A changed list goes over under the same key: only the new address is checked at once.
    demand->setAddresses({u"https://a.example/"_s, u"https://b.example/"_s});
    EXPECT_EQ(rig.checker.urls(), QStringList{u"https://b.example/"_s});
    rig.answer();

    // Off screen the key's list is cleared and the watch stops looking; back on screen both
    // addresses are due.
    demand->setVisible(false);
    // The fake time moves two minutes on, and a watch that still had addresses would show new
    // calls here.
    rig.scheduler.advance(120);
    EXPECT_TRUE(rig.checker.calls.isEmpty());
    demand->setVisible(true);
    EXPECT_EQ(rig.checker.calls.size(), 2);
    // Answered before the items go, so that a call still held from this round isn't taken for a
    // new one below.
    rig.answer();
    rig.snippets.clear();
    rig.scheduler.advance(120);
    EXPECT_TRUE(rig.checker.calls.isEmpty()) << "an item that goes takes its addresses with it";
}

} // namespace
