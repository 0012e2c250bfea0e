/*
 * Checks when the contributions monitor starts a read, what it keeps from the result and how demo
 * mode replaces live data. Reads are captured as callbacks and stay open until a test answers
 * them, which allows checks while a read is in flight. Time moves only when a test advances the
 * scheduler, so polling steps are exact. A look counter follows how often the monitor reports back
 * to its owner.
 */
#include "kit/widgets/github/GitHubContributionsMonitor.h"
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
using Reading = kit::GitHubContributionsReading;
using Monitor = kit::GitHubContributionsMonitor;

Reading ready(qint64 total, std::optional<QUrl> profile = std::nullopt)
{
    return {.state = State::of(Kind::ready),
            .contributions = kit::GitHubContributions{.login = u"ann"_s, .profile = std::move(profile), .total = total}};
}

// A monitor whose reads wait until the test answers them.
struct MonitorRig {
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, scheduler};
    platform::FakeAppLauncher launcher;
    QList<std::function<void(Reading)>> reads;
    int looks = 0;
    // The monitor comes last because its constructor takes the launcher, activity and clock
    // declared above, and members are built in that order. The read function captures this, so a
    // rig must stay where it was created.
    Monitor monitor{[this](QObject *, std::function<void(Reading)> done) { reads.append(std::move(done)); }, launcher,
                    activity, clock};

    MonitorRig() { monitor.setOnLook([this] { ++looks; }); }
    // Answers the oldest open read. One must be waiting, as takeFirst needs a non-empty list.
    void answer(const Reading &reading) { reads.takeFirst()(reading); }
};

TEST(GitHubContributionsMonitor, AppliesReadingsAndSetsTheRhythm)
{
    MonitorRig rig;
    EXPECT_EQ(rig.monitor.state(), State());
    EXPECT_EQ(rig.monitor.pollInterval(), 1800);
    // Four default intervals pass without a view asking for data. Nothing is read and no timer is
    // left waiting.
    rig.scheduler.advance(7200);
    EXPECT_TRUE(rig.reads.isEmpty());
    EXPECT_EQ(rig.scheduler.waiting(), 0);

    rig.monitor.demand(u"view.A"_s, true);
    rig.monitor.refreshNow();
    EXPECT_EQ(rig.reads.size(), 1) << "one read at a time";
    EXPECT_TRUE(rig.monitor.isLooking());
    rig.answer(ready(5));
    EXPECT_EQ(rig.monitor.total(), 5);
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());
    EXPECT_EQ(rig.looks, 1);

    // The spy is attached after the first reading, so it sees later changes only. An equal second
    // reading must stay silent, although it still moves the checked time and counts as a look.
    QSignalSpy contributions(&rig.monitor, &Monitor::contributionsChanged);
    rig.scheduler.advance(1800);
    rig.answer(ready(5));
    EXPECT_EQ(contributions.size(), 0);
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());
    EXPECT_EQ(rig.looks, 2);

    const kit::Date lastGood = rig.clock.now();
    rig.scheduler.advance(1800);
    // Going offline keeps the last total and its checked time, so old data is not shown as fresh,
    // and shortens the wait from 1800 to 300 seconds. Signing out, below, clears both.
    rig.answer({.state = State::of(Kind::offline)});
    EXPECT_EQ(rig.monitor.total(), 5);
    EXPECT_EQ(rig.monitor.checked(), lastGood);
    EXPECT_EQ(rig.monitor.pollInterval(), 300);
    rig.scheduler.advance(300);
    ASSERT_EQ(rig.reads.size(), 1);
    rig.answer({.state = State::of(Kind::signedOut)});
    EXPECT_FALSE(rig.monitor.hasContributions());
    EXPECT_EQ(rig.monitor.checked(), std::nullopt);
    EXPECT_EQ(rig.monitor.pollInterval(), 1800);
    EXPECT_EQ(rig.looks, 4);
}

TEST(GitHubContributionsMonitor, OpensTheProfileOrTheFrontPage)
{
    MonitorRig rig;
    rig.monitor.openProfile();
    rig.monitor.refreshNow();
    rig.answer(ready(1, QUrl(u"https://github.com/ann"_s)));
    rig.monitor.openProfile();
    rig.monitor.showDemo(ready(2), std::nullopt);
    rig.monitor.openProfile();
    // Three calls give two openings. Before any reading the front page is used, then the profile
    // from the reading; in demo mode nothing is opened.
    EXPECT_EQ(rig.launcher.opened, (QList<QUrl>{QUrl(u"https://github.com"_s), QUrl(u"https://github.com/ann"_s)}));
}

TEST(GitHubContributionsMonitor, DemoMode)
{
    MonitorRig rig;
    rig.monitor.demand(u"view.A"_s, true);
    // The live read started by the demand is still open here. Its late answer must end the looking
    // state without replacing the demo total or counting as a look.
    rig.monitor.showDemo(ready(9), kit::Date{5});
    EXPECT_TRUE(rig.monitor.isDemo());
    EXPECT_EQ(rig.monitor.checked(), kit::Date{5});
    EXPECT_EQ(rig.looks, 1);
    rig.answer(ready(1));
    EXPECT_FALSE(rig.monitor.isLooking());
    EXPECT_EQ(rig.monitor.total(), 9) << "the live reading is dropped";
    EXPECT_EQ(rig.looks, 1);

    // Looks in demo mode only tell the owner.
    rig.monitor.refreshNow();
    // The view still demands data, so the timer keeps running in demo mode. The refresh and this
    // step add one look each, taking the count from 1 to 3.
    rig.scheduler.advance(1800);
    EXPECT_TRUE(rig.reads.isEmpty());
    EXPECT_EQ(rig.looks, 3);

    rig.monitor.showDemo(ready(9), std::nullopt);
    EXPECT_EQ(rig.monitor.checked(), rig.clock.now());
    // The demand is withdrawn before demo mode ends, so leaving it has no view to read for and the
    // monitor returns to its initial state.
    rig.monitor.demand(u"view.A"_s, false);
    rig.monitor.showDemo(std::nullopt, std::nullopt);
    EXPECT_EQ(rig.monitor.state(), State());
    EXPECT_FALSE(rig.monitor.hasContributions());
    EXPECT_EQ(rig.monitor.checked(), std::nullopt);
    EXPECT_EQ(rig.looks, 5);
    EXPECT_TRUE(rig.reads.isEmpty()) << "no view: no read";
}

} // namespace
