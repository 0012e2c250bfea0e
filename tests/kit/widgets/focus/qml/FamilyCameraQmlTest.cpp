/*
 * Checks the view object that shows claims on the camera to QML. Claims made and released through
 * the view must come back as a sorted list and as claimed(), with claimantsChanged telling of the
 * changes. The scheduler is not advanced; settleReleases() finishes the releases at once.
 */
#include "kit/widgets/focus/qml/FamilyCameraQml.h"

#include "kit/documents/common/SharedFolder.h"
#include "kit/widgets/focus/FamilyCamera.h"
#include "platform/fake/FakeClock.h"
#include "platform/fake/FakeNotificationCenter.h"
#include "platform/fake/ManualScheduler.h"

#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace Qt::StringLiterals;

TEST(FamilyCameraQml, ListsRespectedClaimantsSorted)
{
    platform::FakeClock clock;
    platform::ManualScheduler scheduler(clock);
    platform::FakeNotificationCenter center;
    kit::FamilyCamera camera({.base = testenv::freshFolder(u"camera"_s), .namespaceName = std::nullopt}, center,
                             clock, scheduler);
    // Both names are set as respected before the view and the spy exist, so this step adds nothing
    // to the signal count.
    camera.setRespected({u"tellan"_s, u"brisane"_s});
    kit::FamilyCameraQml view(camera);
    QSignalSpy changes(&view, &kit::FamilyCameraQml::claimantsChanged);

    view.hold(u"tellan"_s);
    view.hold(u"brisane"_s);
    EXPECT_EQ(view.claimants(), (QStringList{u"brisane"_s, u"tellan"_s}));
    EXPECT_TRUE(view.claimed());
    view.release(u"tellan"_s);
    view.release(u"brisane"_s);
    view.settleReleases();
    EXPECT_FALSE(view.claimed());
    // Two holds and two releases make three signals, not four.
    EXPECT_EQ(changes.count(), 3);
}
