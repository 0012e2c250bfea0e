/*
 * Drives the pull request monitor with a fake clock and a manual scheduler, so that minutes pass
 * only when a test says so. Demand from a view starts a read; the rig holds the read's callback
 * until the test answers it, and the answer sets the lists, the state and the time to the next
 * poll. Opening links and demo mode then show when reads are added, put off or ignored.
 */
#include "kit/widgets/github/GitHubPullsMonitor.h"
#include "kit/system/PellmarActivity.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeAppLauncher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace {

using Kind = kit::GitHubAccountState::Kind;
using State = kit::GitHubAccountState;
using Reading = kit::GitHubPullsReading;
using Monitor = kit::GitHubPullsMonitor;

// The number tells readings apart, so a test can see whether a live or a demo reading is shown.
Reading ready(qint64 number, bool partial = false)
{
    return {.state = State::of(Kind::ready),
            .login = u"ann"_s,
            .reviews = {kit::GitHubPullRequest{.url = QUrl(u"https://github.com/o/n/pull/1"_s), .number = number}},
            .reviewTotal = 3,
            .mineTotal = 0,
            .partial = partial};
}

// A monitor whose reads wait until the test answers them.
struct MonitorRig {
    // Members are built in this order and destroyed in reverse. The monitor refers to all those
    // above it, the list of waiting reads included, so it has to stay last.
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    QList<std::function<void(Reading)>> reads;
    Monitor monitor{[this](QObject *, std::function<void(Reading)> done) { reads.append(std::move(done)); }, launcher,
                    activity, scheduler, clock};

    // The callback leaves the list before it runs, so a read started by the answer is not mixed up
    // with it. A read must be waiting, since takeFirst() needs a filled list.
    void answer(const Reading &reading) { reads.takeFirst()(reading); }
};

TEST(GitHubPullsMonitor, AppliesReadingsAndSetsTheRhythm)
{
    MonitorRig rig;
    EXPECT_EQ(rig.monitor.pollInterval(), 300);
    rig.monitor.demand(u"view.A"_s, true);
    // The read that demand started is still open, so this adds no second one.
    rig.monitor.refreshNow();
    ASSERT_EQ(rig.reads.size(), 1);
    rig.answer(ready(1, true));
    EXPECT_EQ(rig.monitor.reviews().size(), 1);
    EXPECT_EQ(rig.monitor.reviewTotal(), 3);
    EXPECT_EQ(rig.monitor.login(), u"ann"_s);
    EXPECT_TRUE(rig.monitor.isPartial());

    // The spies start after the first reading, so an equal second one must raise only the checked
    // signal, as the time has moved on.
    QSignalSpy reviews(&rig.monitor, &Monitor::reviewsChanged);
    QSignalSpy login(&rig.monitor, &Monitor::loginChanged);
    QSignalSpy checked(&rig.monitor, &Monitor::checkedChanged);
    rig.scheduler.advance(300);
    rig.answer(ready(1, true));
    EXPECT_EQ(reviews.size() + login.size(), 0);
    EXPECT_EQ(checked.size(), 1);

    rig.scheduler.advance(300);
    rig.answer({.state = State::of(Kind::offline)});
    EXPECT_EQ(rig.monitor.pollInterval(), 60);
    EXPECT_EQ(rig.monitor.reviews().size(), 1);
    QSignalSpy state(&rig.monitor, &Monitor::stateChanged);
    // Offline to x and x to y are two changes; the repeated x is none. The interval is asked for
    // each round because it is 60 after offline and 300 again by the end.
    for (const QString &message : {u"x"_s, u"x"_s, u"y"_s}) {
        rig.scheduler.advance(rig.monitor.pollInterval());
        rig.answer({.state = State::failed(message)});
    }
    EXPECT_EQ(state.size(), 2);
    EXPECT_EQ(rig.monitor.pollInterval(), 300);

    rig.scheduler.advance(300);
    rig.answer({.state = State::of(Kind::signedOut)});
    EXPECT_TRUE(rig.monitor.reviews().isEmpty());
    EXPECT_EQ(rig.monitor.reviewTotal(), 0);
    EXPECT_EQ(rig.monitor.login(), std::nullopt);
    EXPECT_EQ(rig.monitor.checked(), std::nullopt);
    EXPECT_TRUE(rig.monitor.isPartial()) << "partial survives signing out";
}

TEST(GitHubPullsMonitor, OpeningLinksLooksOnceAMinuteAfterTheLast)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    rig.answer(ready(1));
    rig.monitor.open(QUrl(u"https://github.com/o/n/pull/1"_s));
    rig.scheduler.advance(30);
    rig.monitor.open(u"https://github.com/o/n/pull/2"_s);
    // The second link, opened at 30, moves the look from 60 to 90. This stops at 89, and the next
    // second brings the read, well before the regular poll at 300.
    rig.scheduler.advance(59);
    EXPECT_TRUE(rig.reads.isEmpty());
    rig.scheduler.advance(1);
    ASSERT_EQ(rig.reads.size(), 1);
    rig.answer(ready(1));
    EXPECT_EQ(rig.launcher.opened.size(), 2);

    rig.monitor.open(u"http://[not an address"_s);
    EXPECT_EQ(rig.launcher.opened.size(), 2) << "nothing opens";
    rig.scheduler.advance(60);
    EXPECT_EQ(rig.reads.size(), 1) << "but the look still follows";
    rig.answer(ready(1));

    rig.monitor.demand(u"view.A"_s, false);
    rig.monitor.open(QUrl(u"https://github.com/o/n/pull/3"_s));
    // Long enough for both the minute after a link and a regular poll, neither of which may read
    // without a view.
    rig.scheduler.advance(600);
    EXPECT_TRUE(rig.reads.isEmpty());
}

TEST(GitHubPullsMonitor, DemoMode)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    rig.monitor.showDemo(ready(7), kit::Date{5});
    EXPECT_EQ(rig.monitor.checked(), kit::Date{5});
    // This read was under way when the demo began; its late answer must not replace number 7.
    rig.answer(ready(1));
    EXPECT_FALSE(rig.monitor.isRefreshing());
    EXPECT_EQ(rig.monitor.reviews().first().number, 7);
    rig.monitor.refreshNow();
    EXPECT_TRUE(rig.reads.isEmpty());

    rig.monitor.showDemo(std::nullopt, std::nullopt);
    EXPECT_EQ(rig.monitor.state(), State());
    EXPECT_TRUE(rig.monitor.reviews().isEmpty());
    EXPECT_EQ(rig.reads.size(), 1) << "a view is there: a live read starts";
    rig.answer(ready(1));
    rig.monitor.demand(u"view.A"_s, false);
    // With no time given, the demo counts as checked now. Ending it starts no read this time, as
    // no view is left.
    rig.monitor.showDemo(ready(7), std::nullopt);
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());
    rig.monitor.showDemo(std::nullopt, std::nullopt);
    EXPECT_TRUE(rig.reads.isEmpty());
}

} // namespace
