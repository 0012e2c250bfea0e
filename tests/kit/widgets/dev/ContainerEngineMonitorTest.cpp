/*
 * Drives a container monitor by hand: scans and actions are kept as callbacks in the rig, and a
 * test answers them in the order it wants while a manual scheduler moves time. The path under test
 * runs from demand, refresh or a finished action to a scan, and from its answer to the container
 * list, engine state and action marks. Answering takes a waiting entry out of the list, so a scan
 * must have been asked first.
 */
#include "kit/widgets/dev/ContainerEngineMonitor.h"
#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using Engine = kit::ContainerEngineMonitor::Engine;
using Outcome = kit::ContainerEngineScan::Outcome;
using State = kit::EngineContainer::State;
using Action = kit::EngineContainerAction;

kit::EngineContainer container(const QString &id, const QString &name, State state = State::running)
{
    return kit::EngineContainer{.id = id, .name = name, .state = state};
}

kit::ContainerEngineScan running(QList<kit::EngineContainer> containers)
{
    return {.outcome = Outcome::running, .cli = u"/usr/bin/docker"_s, .containers = std::move(containers)};
}

// A monitor whose scans and actions wait until the test answers them, in any order.
struct MonitorRig {
    // Order matters: the monitor uses the members declared above it, so it is built last and
    // destroyed first.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    QList<std::function<void(kit::ContainerEngineScan)>> scans;
    // A label such as "stop aaa" with the callback that ends the action: no value means success,
    // text is the error.
    QList<std::pair<QString, std::function<void(std::optional<QString>)>>> actions;
    kit::ContainerEngineMonitor monitor{
        kit::ContainerEngineMonitor::Backend{
            .scan = [this](QObject *, std::function<void(kit::ContainerEngineScan)> done) { scans.append(std::move(done)); },
            .perform =
                [this](QObject *, Action action, QString id, QString, std::function<void(std::optional<QString>)> done) {
                    actions.append({kit::enumName(action) + u' ' + id, std::move(done)});
                }},
        launcher, activity, scheduler, clock};

    // Answers the scan asked `index`-th among those still waiting.
    void answer(qsizetype index, const kit::ContainerEngineScan &scan) { scans.takeAt(index)(scan); }
};

TEST(ContainerEngineMonitor, StaleScansAreDropped)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    ASSERT_EQ(rig.scans.size(), 1);
    rig.monitor.refresh();
    EXPECT_EQ(rig.scans.size(), 1) << "no second scan while one is in flight";

    // Two scans in flight (the second asked by a finished action); the newer answers first.
    rig.monitor.perform(Action::stop, container(u"aaa"_s, u"a"_s)); // no tool known yet: dropped
    EXPECT_TRUE(rig.actions.isEmpty());
    EXPECT_TRUE(rig.monitor.actions().isEmpty());
    rig.answer(0, running({container(u"aaa"_s, u"a"_s)}));
    rig.monitor.perform(Action::stop, container(u"aaa"_s, u"a"_s));
    rig.monitor.refresh();
    ASSERT_EQ(rig.scans.size(), 1);
    // A finished action asks for its own scan even with one in flight, because the older one may
    // have looked before the action took effect.
    rig.actions.takeFirst().second(std::nullopt);
    ASSERT_EQ(rig.scans.size(), 2);
    EXPECT_TRUE(rig.monitor.actions().contains(u"aaa"_s));

    // Index 1 is the newer scan; the older one stays at index 0 and is answered afterwards.
    rig.answer(1, running({container(u"aaa"_s, u"a"_s, State::exited)}));
    // Scans are numbered as they are asked: the first answer was 1, the refresh 2, the one after
    // the action 3.
    EXPECT_EQ(rig.monitor.shown(), 3);
    EXPECT_TRUE(rig.monitor.actions().isEmpty()) << "the list read after the action settles its mark";
    rig.answer(0, running({container(u"aaa"_s, u"a"_s)}));
    EXPECT_EQ(rig.monitor.containers().first().state, State::exited) << "the older scan was dropped";
    // A dropped answer still counts as an answer, or the monitor would go on believing a scan is
    // in flight.
    EXPECT_EQ(rig.monitor.asking(), 0);
}

TEST(ContainerEngineMonitor, NoAnswerAndNotInstalled)
{
    MonitorRig rig;
    rig.monitor.refresh();
    rig.answer(0, {.outcome = Outcome::noAnswer});
    // With nothing read yet, no answer is taken as stopped; further down, after a good read, it
    // leaves list and engine alone.
    EXPECT_EQ(rig.monitor.engine(), Engine::stopped);

    rig.monitor.refresh();
    rig.answer(0, running({container(u"b"_s, u"b"_s), container(u"a"_s, u"a"_s)}));
    // Attached after the first list has arrived, so the changes it caused are not counted.
    QSignalSpy containersChanged(&rig.monitor, &kit::ContainerEngineMonitor::containersChanged);
    QSignalSpy engineChanged(&rig.monitor, &kit::ContainerEngineMonitor::engineChanged);
    rig.monitor.refresh();
    rig.answer(0, running({container(u"a"_s, u"a"_s), container(u"b"_s, u"b"_s)}));
    rig.monitor.refresh();
    rig.answer(0, {.outcome = Outcome::noAnswer});
    EXPECT_EQ(containersChanged.size(), 0) << "the same list in another order, then no answer";
    EXPECT_EQ(engineChanged.size(), 0);
    EXPECT_EQ(rig.monitor.containers().size(), 2);

    rig.monitor.refresh();
    rig.answer(0, {.outcome = Outcome::notInstalled});
    EXPECT_EQ(rig.monitor.engine(), Engine::notInstalled);
    EXPECT_EQ(rig.monitor.app(), std::nullopt);
    rig.launcher.install(u"Docker Desktop"_s, u"docker-desktop"_s);
    rig.monitor.refresh();
    rig.answer(0, {.outcome = Outcome::notInstalled});
    EXPECT_EQ(rig.monitor.engine(), Engine::stopped) << "its application is installed";
    EXPECT_EQ(rig.monitor.app(), (kit::AppLauncher::Application{u"Docker Desktop"_s, u"docker-desktop"_s}));
}

TEST(ContainerEngineMonitor, StartingTheEngineSpeedsUpPollingForAWhile)
{
    MonitorRig rig;
    rig.monitor.startEngine();
    EXPECT_TRUE(rig.launcher.launched.isEmpty()) << "no application known yet";
    EXPECT_FALSE(rig.monitor.isStarting());

    rig.launcher.install(u"Docker Desktop"_s, u"docker-desktop"_s);
    rig.monitor.demand(u"view.A"_s, true);
    rig.answer(0, {.outcome = Outcome::stopped, .cli = u"/usr/bin/docker"_s});
    rig.monitor.startEngine();
    ASSERT_EQ(rig.launcher.launched.size(), 1);
    EXPECT_EQ(rig.launcher.launched[0].second, kit::AppLauncher::Activation::inBackground);
    EXPECT_TRUE(rig.monitor.isStarting());
    // Polling drops to 3 seconds while the engine is starting and returns to 30 once a scan finds
    // it running.
    EXPECT_DOUBLE_EQ(rig.monitor.pollInterval(), 3);

    rig.scheduler.advance(3);
    ASSERT_EQ(rig.scans.size(), 1);
    rig.answer(0, {.outcome = Outcome::stopped, .cli = u"/usr/bin/docker"_s});
    EXPECT_TRUE(rig.monitor.isStarting());
    rig.scheduler.advance(3);
    rig.answer(0, running({}));
    EXPECT_FALSE(rig.monitor.isStarting());
    EXPECT_DOUBLE_EQ(rig.monitor.pollInterval(), 30);

    // An engine that never comes up ends the window after 120 s.
    rig.monitor.startEngine();
    // The window is judged when an answer comes in: at 120 seconds a stopped engine still counts
    // as starting, and the answer at 123 ends it. The loop clears however many scans are waiting,
    // so that the next poll can ask again.
    rig.scheduler.advance(120);
    while (!rig.scans.isEmpty())
        rig.answer(0, {.outcome = Outcome::stopped, .cli = u"/usr/bin/docker"_s});
    EXPECT_TRUE(rig.monitor.isStarting());
    rig.scheduler.advance(3);
    rig.answer(0, {.outcome = Outcome::stopped, .cli = u"/usr/bin/docker"_s});
    EXPECT_FALSE(rig.monitor.isStarting());
}

TEST(ContainerEngineMonitor, FailuresShowForEightSecondsEach)
{
    MonitorRig rig;
    rig.monitor.refresh();
    const kit::EngineContainer web = container(u"abc"_s, u"web"_s);
    rig.answer(0, running({web}));

    rig.monitor.perform(Action::start, web);
    rig.monitor.perform(Action::stop, web);
    ASSERT_EQ(rig.actions.size(), 1) << "a second action while marked does nothing";
    // The daemon prefix is cut off and the rest gets a capital, giving "Boom one". Its 8 seconds
    // start here, at time 0.
    rig.actions.takeFirst().second(u"Error response from daemon: boom one"_s);
    EXPECT_EQ(rig.monitor.failures().value(u"abc"_s).shortText, u"Boom one"_s);
    // Failed actions ask for a scan too; answering it leaves none in flight.
    rig.answer(0, running({web}));

    rig.scheduler.advance(5);
    rig.monitor.perform(Action::restart, web);
    EXPECT_TRUE(rig.monitor.failures().isEmpty()) << "a new action clears the failure";
    rig.actions.takeFirst().second(u"boom two"_s);
    // Time 8.5: the first failure's removal came due at 8, but the second was raised at 5 and
    // stays until 13, which the later step reaches exactly.
    rig.scheduler.advance(3.5);
    EXPECT_EQ(rig.monitor.failures().value(u"abc"_s).shortText, u"Boom two"_s) << "the first removal found a newer one";
    rig.scheduler.advance(4.5);
    EXPECT_TRUE(rig.monitor.failures().isEmpty());
}

TEST(ContainerEngineMonitor, DemoModeSimulates)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    // Left unanswered until demo mode is on, this scan becomes the late answer below.
    ASSERT_EQ(rig.scans.size(), 1);
    const QList<kit::EngineContainer> shown{container(u"b"_s, u"b"_s), container(u"a"_s, u"a"_s)};
    rig.monitor.demo(shown, Engine::running);
    EXPECT_TRUE(rig.monitor.isDemo());
    EXPECT_EQ(rig.monitor.containers().first().name, u"a"_s);
    EXPECT_EQ(rig.monitor.app()->name, u"Docker Desktop"_s);
    rig.answer(0, running({}));
    EXPECT_EQ(rig.monitor.containers().size(), 2) << "scans are not applied in demo mode";
    EXPECT_EQ(rig.monitor.asking(), 0);

    rig.monitor.perform(Action::stop, shown[1]);
    EXPECT_TRUE(rig.monitor.actions().contains(u"a"_s));
    // The simulated stop takes effect by itself within 1.2 seconds; no backend action is answered.
    rig.scheduler.advance(1.2);
    EXPECT_TRUE(rig.monitor.actions().isEmpty());
    // The stopped container now sorts after the running one, so last() is "a", which came first
    // before.
    EXPECT_EQ(rig.monitor.containers().last().state, State::exited);
    EXPECT_EQ(rig.monitor.containers().last().status, u"Exited (0) Less than a second ago"_s);

    rig.monitor.perform(Action::start, rig.monitor.containers().last());
    rig.monitor.demo(std::nullopt, Engine::running);
    EXPECT_EQ(rig.monitor.engine(), Engine::unknown);
    EXPECT_EQ(rig.scans.size(), 1) << "leaving asks for a scan at once";
    // The start asked in demo mode is still pending here. Two seconds are enough for it to come
    // due, as the stop needed no more than 1.2, and its result must not bring the demo list back.
    rig.scheduler.advance(2);
    EXPECT_TRUE(rig.monitor.containers().isEmpty()) << "the simulated result is dropped";
}

TEST(ContainerEngineMonitor, IdleRegistersNoTimer)
{
    MonitorRig rig;
    EXPECT_EQ(rig.scheduler.waiting(), 0);
    rig.monitor.demand(u"view.A"_s, true);
    EXPECT_EQ(rig.scheduler.waiting(), 1);
    rig.monitor.demand(u"view.A"_s, false);
    // The first scan is still unanswered, and even so no timer may be left.
    EXPECT_EQ(rig.scheduler.waiting(), 0);
}

} // namespace

namespace {

TEST(ContainerEngineMonitor, ViewsActByNameOnListedContainers)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    kit::EngineContainer web = container(u"abc"_s, u"web"_s, State::exited);
    web.ports = {{u"localhost"_s, 8080}};
    rig.answer(0, running({web}));

    // Each of these two calls has one wrong part: an action that does not exist, then an id that
    // is not in the list.
    rig.monitor.perform(u"launch"_s, u"abc"_s);
    rig.monitor.perform(u"start"_s, u"zzz"_s);
    EXPECT_TRUE(rig.actions.isEmpty()) << "an unknown action or container does nothing";
    rig.monitor.perform(u"start"_s, u"abc"_s);
    ASSERT_EQ(rig.actions.size(), 1);
    EXPECT_EQ(rig.actions.first().first, u"start abc"_s);
    EXPECT_EQ(rig.monitor.actionItems(), (QVariantMap{{u"abc"_s, u"start"_s}}));
    rig.actions.takeFirst().second(u"Error: port is taken"_s);
    EXPECT_EQ(rig.monitor.failureItems().value(u"abc"_s).toMap().value(u"shortText"_s), u"Port is taken"_s);

    const QVariantMap item = rig.monitor.containerItems().first().toMap();
    EXPECT_EQ(item.value(u"state"_s), u"exited"_s);
    // The failed start changed nothing: the list is still the first scan's, where web had exited,
    // so it can be started.
    EXPECT_EQ(item.value(u"canStart"_s), true);
    EXPECT_EQ(item.value(u"ports"_s).toList().first().toMap().value(u"url"_s), QUrl(u"http://localhost:8080"_s));
}

} // namespace
