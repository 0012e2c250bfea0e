/*
 * Checks when a watcher asks for the trust state and when it publishes a change, by counting calls
 * of the trust test. A check can come from the poll timer while access is missing, from a system
 * notice with its delayed rechecks, or from an activation of the application. Tests set the
 * trusted flag first, fire one of these triggers, and compare the counter with a value read just
 * before.
 */
#include "kit/system/AccessibilityWatcher.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotificationCenter.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using Change = kit::AccessibilityAccess::GrantWatch::Change;

namespace {

// A trust test a test flips by hand, counting how often it is asked; and the application's
// activations, sent by hand; time moves only when the test moves it.
class AccessibilityWatcherTest : public testing::Test {
protected:
    std::unique_ptr<kit::AccessibilityWatcher> makeWatcher(double pollInterval, QList<double> settleDelays = {0.05, 0.15})
    {
        return std::make_unique<kit::AccessibilityWatcher>(
            [this] {
                ++checks;
                return trusted;
            },
            kit::AccessibilityWatcher::Settings{pollInterval, std::move(settleDelays)}, center, scheduler,
            [this](std::function<void()> handler) {
                // A handler keeps its slot for good: ending the observation nulls the entry
                // instead of erasing it, so the indexes held by other observations stay right.
                activations.push_back(std::move(handler));
                const std::size_t index = activations.size() - 1;
                return kit::NotificationCenter::Observation([this, index] { activations[index] = nullptr; });
            });
    }

    void activate()
    {
        // Walks over a copy, because a handler that begins an observation while it runs makes
        // activations grow, which would invalidate the iterators.
        for (const auto &handler : std::vector(activations)) {
            if (handler)
                handler();
        }
    }

    int liveActivations() const
    {
        return static_cast<int>(std::count_if(activations.begin(), activations.end(), [](const auto &h) { return bool(h); }));
    }

    bool trusted = false;
    int checks = 0;
    platform::FakeNotificationCenter center;
    platform::FakeClock clock;
    platform::ManualScheduler scheduler{clock};
    std::vector<std::function<void()>> activations;
};

} // namespace

TEST_F(AccessibilityWatcherTest, StartsFromTheCurrentStateWithoutPublishing)
{
    // Set before construction, since the opening state is read there; isGranted() is true although
    // start() is never called.
    trusted = true;
    const auto watcher = makeWatcher(60);
    QSignalSpy changed(watcher.get(), &kit::AccessibilityWatcher::changed);
    EXPECT_TRUE(watcher->isGranted());
    EXPECT_FALSE(watcher->isWatching());
    EXPECT_EQ(watcher->refresh(), std::nullopt);
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(AccessibilityWatcherTest, PollsOnlyWhileNotGrantedAndStopsOnGrant)
{
    const auto watcher = makeWatcher(0.02);
    QSignalSpy changed(watcher.get(), &kit::AccessibilityWatcher::changed);
    QSignalSpy grantedChanged(watcher.get(), &kit::AccessibilityWatcher::isGrantedChanged);
    watcher->start();
    EXPECT_TRUE(watcher->isPolling());
    // Read after start(), so that checks made by starting itself don't count as polls.
    const int atStart = checks;
    scheduler.advance(0.08);
    // 0.08 seconds at an interval of 0.02 give four polls.
    EXPECT_EQ(checks, atStart + 4) << "polls while not granted";
    EXPECT_EQ(changed.count(), 0);

    trusted = true;
    scheduler.advance(0.02);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().toBool(), true);
    EXPECT_EQ(grantedChanged.count(), 1);
    EXPECT_TRUE(watcher->isGranted());
    EXPECT_FALSE(watcher->isPolling());
    const int checksAtGrant = checks;
    scheduler.advance(0.1);
    EXPECT_EQ(checks, checksAtGrant) << "no poll once granted";

    // A revocation shows at the next activation, and polling starts again.
    trusted = false;
    // Polling ended with the grant, so time alone would not reveal the revocation.
    activate();
    EXPECT_EQ(changed.count(), 2);
    EXPECT_FALSE(watcher->isGranted());
    EXPECT_TRUE(watcher->isPolling());

    watcher->stop();
    EXPECT_FALSE(watcher->isPolling());
    EXPECT_EQ(liveActivations(), 0);
}

TEST_F(AccessibilityWatcherTest, OneNoticeMeansThreeChecksAndOnePublish)
{
    trusted = true;
    const auto watcher = makeWatcher(60);
    // Starting while trusted keeps the poll timer off, so the checks counted below come from the
    // notice alone.
    watcher->start();
    QSignalSpy changed(watcher.get(), &kit::AccessibilityWatcher::changed);
    const int before = checks;

    trusted = false;
    center.postWithoutObject(QString(kit::AccessibilityWatcher::systemNotice));
    center.deliverPending();
    EXPECT_EQ(checks, before + 1);
    EXPECT_EQ(changed.count(), 1);
    // The settle delays of 0.05 and 0.15 are both due by now: one immediate check and two rechecks
    // make three. Only the first saw a difference, so one change is published.
    scheduler.advance(0.15);
    EXPECT_EQ(checks, before + 3);
    scheduler.advance(0.2);
    EXPECT_EQ(checks, before + 3);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(AccessibilityWatcherTest, StartingTwiceObservesOnceAndStoppedWatchersHearNothing)
{
    // Without settle delays a notice costs exactly one check, so a second observer would show up
    // as two.
    const auto watcher = makeWatcher(60, {});
    watcher->start();
    watcher->start();
    EXPECT_EQ(liveActivations(), 1);
    const int before = checks;
    center.postWithoutObject(QString(kit::AccessibilityWatcher::systemNotice));
    center.deliverPending();
    EXPECT_EQ(checks, before + 1) << "one observer, one immediate check";

    watcher->stop();
    watcher->stop();
    const int afterStop = checks;
    center.postWithoutObject(QString(kit::AccessibilityWatcher::systemNotice));
    center.deliverPending();
    scheduler.advance(0.25);
    EXPECT_EQ(checks, afterStop);
}

TEST_F(AccessibilityWatcherTest, PendingRechecksDieWithTheWatcher)
{
    auto watcher = makeWatcher(60, {0.05});
    watcher->start();
    center.postWithoutObject(QString(kit::AccessibilityWatcher::systemNotice));
    center.deliverPending();
    // The recheck due at 0.05 is still pending here. If it outlived the watcher, the advance to
    // 0.15 would run it and raise the counter.
    watcher.reset();
    const int atReset = checks;
    scheduler.advance(0.15);
    EXPECT_EQ(checks, atReset);
}
