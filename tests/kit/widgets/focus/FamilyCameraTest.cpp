/*
 * Lets two keepers share one JSON file, as two processes would, and checks who counts as using the
 * camera. A hold writes a claim that lasts 12 s and is renewed every 4 s; the last release
 * shortens it to a 3 s grace. The other keeper learns of a write when notifications are delivered,
 * or by reading the file itself. Tests therefore deliver after a write and before asking the other
 * side for its claimants.
 */
#include "kit/widgets/focus/FamilyCamera.h"

#include "kit/documents/common/SharedFolder.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotificationCenter.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

using kit::FamilyCamera;
using Names = std::set<QString>;

const QString brisane = u"brisane"_s;

// Two processes' keepers of the same file: `ours` and `theirs`, told of each other's writes
// when the test delivers the notifications.
class FamilyCameraTest : public ::testing::Test {
protected:
    FamilyCameraTest() : scheduler(clock) {}

    std::unique_ptr<FamilyCamera> keeper() { return std::make_unique<FamilyCamera>(folder, center, clock, scheduler); }
    // A missing or unreadable file gives an empty object, so the revision and end times read from
    // it are 0 and no error is raised.
    QJsonObject file() const
    {
        QFile stored(folder.base + u"/Pellmar/Shared/camera-use.json"_s);
        return stored.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(stored.readAll()).object() : QJsonObject();
    }
    qint64 revision() const { return file().value("revision"_L1).toInteger(); }
    double until(const QString &claimant) const
    {
        return file().value("value"_L1)["claims"_L1][claimant]["until"_L1].toDouble();
    }

    kit::SharedFolder folder{.base = testenv::freshFolder(u"camera"_s), .namespaceName = std::nullopt};
    platform::FakeClock clock;
    platform::ManualScheduler scheduler;
    platform::FakeNotificationCenter center;
    // Both keepers are built from the members above, so they must stay declared after the folder,
    // clock, scheduler and center.
    std::unique_ptr<FamilyCamera> ours = keeper();
    std::unique_ptr<FamilyCamera> theirs = keeper();
};

TEST_F(FamilyCameraTest, HeldClaimIsRenewedAndSeenByTheOtherProcess)
{
    const kit::Date start = clock.now();
    theirs->refresh();
    ours->hold(brisane);
    EXPECT_EQ(ours->claimants(), Names{brisane});
    EXPECT_TRUE(ours->isRenewing());
    center.deliverPending();
    EXPECT_EQ(theirs->claimants(), Names{brisane});

    scheduler.advance(4);
    // The renewal at 4 s sets the end to 4 + 12 = 16 s after the start.
    EXPECT_EQ(until(brisane), start.adding(16).secondsSinceReference);

    // The process dies without releasing: its claim lapses 12 s after its last renewal.
    ours.reset();
    center.deliverPending();
    // The last renewal was at 4 s, so this reaches 15.9 s, just before the end at 16. The next
    // step goes to 16.06 s.
    scheduler.advance(11.9);
    EXPECT_EQ(theirs->claimants(), Names{brisane});
    scheduler.advance(0.16);
    EXPECT_EQ(theirs->claimants(), Names{});
}

TEST_F(FamilyCameraTest, HoldsBalanceAndReleaseCountsForItsGrace)
{
    theirs->refresh();
    ours->hold(brisane);
    ours->hold(brisane);
    // Two holds need two releases. After the first one the claim is still renewed, and the file
    // must not mark it as released.
    ours->release(brisane);
    EXPECT_TRUE(ours->isRenewing());
    EXPECT_FALSE(file().value("value"_L1)["claims"_L1][brisane]["released"_L1].toBool());
    ours->release(brisane);
    EXPECT_FALSE(ours->isRenewing());
    center.deliverPending();
    EXPECT_EQ(theirs->claimants(), Names{brisane});
    // The grace ends at 3 s, yet the claimant is still listed at 3.04 s: the list changes when the
    // keeper wakes, slightly after the end, and has done so by 3.06 s.
    scheduler.advance(3.04);
    EXPECT_EQ(theirs->claimants(), Names{brisane});
    scheduler.advance(0.02);
    EXPECT_EQ(theirs->claimants(), Names{});
    EXPECT_FALSE(theirs->isWaitingForExpiry());

    const qint64 written = revision();
    // With nothing held, a surplus release and a renewal write nothing, and no renewal follows
    // over two more periods.
    ours->release(brisane);
    ours->renew();
    scheduler.advance(8);
    EXPECT_EQ(revision(), written);
}

TEST_F(FamilyCameraTest, SettledReleaseCountsNoMoreUntilClaimedAgain)
{
    ours->hold(brisane);
    ours->release(brisane);
    center.deliverPending();
    EXPECT_TRUE(theirs->isClaimed());
    // Settling applies to the released claim with its end at 3 s. The later hold ends at 1 + 12 =
    // 13 s, so it is a different claim and counts again.
    theirs->settleReleases();
    EXPECT_EQ(theirs->claimants(), Names{});
    clock.advance(1);
    ours->hold(brisane);
    center.deliverPending();
    EXPECT_EQ(theirs->claimants(), Names{brisane});
}

TEST_F(FamilyCameraTest, OnlyRespectedClaimantsCountOrWakeTheKeeper)
{
    ours->hold(u"tellan"_s);
    EXPECT_EQ(ours->claimants(), Names{});
    EXPECT_FALSE(ours->isWaitingForExpiry());
    // Changing the respected names takes effect at once on claims already known, with no new write
    // or notification.
    ours->setRespected({u"tellan"_s});
    EXPECT_EQ(ours->claimants(), Names{u"tellan"_s});
    EXPECT_TRUE(ours->isWaitingForExpiry());
    theirs->hold(brisane);
    // Respecting nobody hides every claim, including the other keeper's live one.
    ours->setRespected({});
    EXPECT_EQ(ours->claimants(), Names{});
    ours->releaseAll();
    EXPECT_FALSE(ours->isRenewing());
}

TEST_F(FamilyCameraTest, IsClaimedReadsTheFileBeforeAnyAnnouncement)
{
    // Asking once beforehand shows that the later answer comes from a fresh read and not from this
    // first one.
    EXPECT_FALSE(ours->isClaimed());
    theirs->hold(brisane);
    EXPECT_TRUE(ours->isClaimed());
}

TEST_F(FamilyCameraTest, MalformedFileIsMovedAsideAndHeldClaimsReturn)
{
    ours->hold(brisane);
    QFile stored(folder.base + u"/Pellmar/Shared/camera-use.json"_s);
    ASSERT_TRUE(stored.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text is valid JSON but not a valid claim: the end is a string and the released flag is
    // absent. It is written past the keepers, so neither is notified.
    stored.write(R"({"revision":90,"value":{"claims":{"brisane":{"until":"later"}}}})");
    stored.close();
    EXPECT_FALSE(theirs->isClaimed());
    // Reaches the next renewal, in which the keeper still holding the camera writes its claim
    // again.
    scheduler.advance(4);
    center.deliverPending();
    EXPECT_EQ(theirs->claimants(), Names{brisane});
}

} // namespace
