#include "kit/widgets/dev/health/EndpointWatch.h"

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/dev/health/EndpointURL.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNetworkReachability.h"
#include "platform/fake/ManualScheduler.h"
#include "tests/kit/widgets/dev/health/HeldChecker.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;
using kit::EndpointCheckFailure;
using kit::EndpointCheckResult;

namespace {

const QUrl a(u"https://a.example/"_s);
const QUrl b(u"https://b.example/health"_s);
const QUrl c(u"http://localhost:3000/"_s);

struct WatchRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    testenv::HeldChecker checker;
    platform::FakeNetworkReachability network;
    kit::EndpointWatch watch{checker, activity, clock, &network};

    EndpointCheckResult up(int status = 200) const { return {.date = clock.now(), .status = status, .latency = 0.05}; }
    EndpointCheckResult failed(EndpointCheckFailure failure) const { return {.date = clock.now(), .failure = failure}; }
};

TEST(EndpointWatch, StartsEmptyAndIdle)
{
    WatchRig rig;
    EXPECT_TRUE(rig.watch.states().isEmpty());
    EXPECT_FALSE(rig.watch.isDemo());
    EXPECT_FALSE(rig.watch.isWatchingNetwork());
    EXPECT_EQ(rig.scheduler.waiting(), 0);
}

TEST(EndpointWatch, ChecksEachAddressOnceHoweverManyViewsWantIt)
{
    WatchRig rig;
    rig.watch.watch(u"view.1"_s, {a, b});
    rig.watch.watch(u"view.2"_s, {b, c});
    // New addresses are checked at once, each once; a first check may retry.
    EXPECT_EQ(rig.checker.urls(), (QStringList{u"https://a.example/"_s, u"https://b.example/health"_s, u"http://localhost:3000/"_s}));
    EXPECT_TRUE(std::ranges::all_of(rig.checker.calls, [](const auto &call) { return call.retry && !call.useGET; }));
    rig.checker.answerAll(rig.up());
    EXPECT_EQ(rig.watch.states().size(), 3);

    // The next look, a minute on, checks each address once.
    rig.scheduler.advance(60);
    EXPECT_EQ(rig.checker.calls.size(), 3);
    rig.checker.answerAll(rig.up());

    // Clearing one view keeps its shared address watched; clearing the last stops everything
    // and keeps the states.
    rig.watch.watch(u"view.1"_s, {});
    rig.scheduler.advance(60);
    EXPECT_EQ(rig.checker.urls(), (QStringList{u"https://b.example/health"_s, u"http://localhost:3000/"_s}));
    rig.checker.answerAll(rig.up());
    rig.watch.watch(u"view.2"_s, {});
    EXPECT_FALSE(rig.watch.isWatchingNetwork());
    EXPECT_EQ(rig.scheduler.waiting(), 0);
    rig.scheduler.advance(600);
    EXPECT_TRUE(rig.checker.calls.isEmpty());
    EXPECT_EQ(rig.watch.states().size(), 3);
}

TEST(EndpointWatch, NewAddressAtOnceThenNotAgainWithinTheGate)
{
    WatchRig rig;
    rig.watch.watch(u"view.1"_s, {a});
    rig.checker.answerAll(rig.up());
    rig.scheduler.advance(30);
    // One address added to the key: only it is checked now.
    rig.watch.watch(u"view.1"_s, {a, b});
    EXPECT_EQ(rig.checker.urls(), QStringList{u"https://b.example/health"_s});
    rig.checker.answerAll(rig.up());
    // The look at 60 s comes 30 s after b was checked: only a is due.
    rig.scheduler.advance(30);
    EXPECT_EQ(rig.checker.urls(), QStringList{u"https://a.example/"_s});
    rig.checker.answerAll(rig.up());
    // At 120 s both are due (b's check is 75 s old); checkAll ignores the gate.
    rig.scheduler.advance(60);
    EXPECT_EQ(rig.checker.calls.size(), 2);
    rig.checker.answerAll(rig.up());
    rig.watch.checkAll();
    EXPECT_EQ(rig.checker.calls.size(), 2);
    // A check in flight is not started twice.
    rig.watch.checkAll();
    EXPECT_EQ(rig.checker.calls.size(), 2);
}

TEST(EndpointWatch, PublishesOnlyRealChanges)
{
    WatchRig rig;
    QSignalSpy changed(&rig.watch, &kit::EndpointWatch::statesChanged);
    rig.watch.watch(u"view.1"_s, {a});
    rig.checker.answerAll(rig.up());
    EXPECT_EQ(changed.size(), 1);
    EXPECT_EQ(kit::verdictOf(rig.watch.states().value(u"https://a.example/"_s)), kit::EndpointVerdict::up);
    // Every result adds a sample, so only a result that changes nothing publishes nothing: an
    // offline result when the twenty samples are already none-filled and offline is set.
    for (int i = 0; i < 25; ++i) {
        rig.watch.checkAll();
        rig.checker.answerAll(rig.failed(EndpointCheckFailure::offline));
    }
    const auto published = changed.size();
    rig.watch.checkAll();
    rig.checker.answerAll(rig.failed(EndpointCheckFailure::offline));
    EXPECT_EQ(changed.size(), published);
    EXPECT_EQ(rig.watch.statesForViews().value(u"https://a.example/"_s).toMap().value(u"label"_s), u"Not known"_s);
}

TEST(EndpointWatch, RetriesOnlyAfterAHealthyResultAndKeepsGETMarks)
{
    WatchRig rig;
    rig.watch.watch(u"view.1"_s, {a, b});
    // a rejects HEAD: the checker answers that GET is to be kept.
    rig.checker.calls[0].done({rig.up(), true});
    rig.checker.calls[1].done({rig.up(500), false});
    rig.checker.calls.clear();
    rig.scheduler.advance(60);
    ASSERT_EQ(rig.checker.calls.size(), 2);
    EXPECT_TRUE(rig.checker.calls[0].useGET);
    EXPECT_TRUE(rig.checker.calls[0].retry);
    EXPECT_FALSE(rig.checker.calls[1].useGET);
    // b was down, so its failure is not worth a retry.
    EXPECT_FALSE(rig.checker.calls[1].retry);
    rig.checker.answerAll(rig.up());

    // Forgetting drops the mark and the state: the next look checks afresh with HEAD.
    rig.watch.forget(a);
    EXPECT_FALSE(rig.watch.states().contains(u"https://a.example/"_s));
    rig.scheduler.advance(60);
    ASSERT_FALSE(rig.checker.calls.isEmpty());
    EXPECT_EQ(kit::EndpointURL::text(rig.checker.calls[0].url), u"https://a.example/"_s);
    EXPECT_FALSE(rig.checker.calls[0].useGET);
}

TEST(EndpointWatch, NetworkReturningRechecksOnlyTheOfflineAddresses)
{
    WatchRig rig;
    rig.watch.watch(u"view.1"_s, {a, b});
    EXPECT_TRUE(rig.watch.isWatchingNetwork());
    rig.checker.calls[0].done({rig.failed(EndpointCheckFailure::offline), false});
    rig.checker.calls[1].done({rig.up(), false});
    rig.checker.calls.clear();

    rig.network.setOnline(false);
    EXPECT_TRUE(rig.checker.calls.isEmpty());
    rig.network.setOnline(true);
    EXPECT_EQ(rig.checker.urls(), QStringList{u"https://a.example/"_s});
    rig.checker.answerAll(rig.up());
    EXPECT_FALSE(rig.watch.states().value(u"https://a.example/"_s).offline);

    // Without a view the watch does not listen.
    rig.watch.watch(u"view.1"_s, {});
    rig.network.setOnline(true);
    EXPECT_TRUE(rig.checker.calls.isEmpty());
}

TEST(EndpointWatch, DemoShowsExactlyItsStatesAndChecksNothing)
{
    WatchRig rig;
    rig.watch.watch(u"view.1"_s, {a});
    kit::EndpointHealth shown;
    shown.record(rig.up(), kit::EndpointWatch::window);
    const QMap<QString, kit::EndpointHealth> states{{u"https://demo.example/"_s, shown}};
    rig.watch.demo(states);
    // The check in flight before the demo ends without touching the shown states.
    rig.checker.answerAll(rig.failed(EndpointCheckFailure::refused));
    EXPECT_EQ(rig.watch.states(), states);
    EXPECT_EQ(rig.watch.checking(), 0);
    rig.scheduler.advance(120);
    EXPECT_TRUE(rig.checker.calls.isEmpty());

    rig.watch.demo(std::nullopt);
    EXPECT_TRUE(rig.watch.states().isEmpty());
    EXPECT_EQ(rig.checker.urls(), QStringList{u"https://a.example/"_s});
}

TEST(EndpointWatch, ResultsForAGoneWatchAreDropped)
{
    WatchRig rig;
    testenv::HeldChecker checker;
    {
        kit::EndpointWatch watch(checker, rig.activity, rig.clock);
        watch.watch(u"view.1"_s, {a});
        watch.watchAddresses(u"view.2"_s, {u"not an address"_s, u"ftp://x.example/"_s});
    }
    ASSERT_EQ(checker.calls.size(), 1);
    checker.answerAll(rig.up()); // must not touch the destroyed watch
}

} // namespace
