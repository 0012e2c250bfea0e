/*
 * Follows slideshow sessions through their life: starting, rescanning, pausing, a locked screen,
 * closing and demo mode. Time moves only when a test advances the clock or the scheduler, so waits
 * can be compared exactly. start() both opens a session and resumes or updates an existing one,
 * and its timer plan can be read straight away, while pictures appear only after settle(). The
 * generation, position and photo ids tell a reset from a plain rescan.
 */
#include "tests/kit/widgets/media/photos/PhotoSlideshowRig.h"

#include <QDir>

#include <climits>
#include <memory>

using kit::PhotoSlideshow;
using photorig::pictureFolder;
using photorig::SlideshowRig;
using namespace Qt::StringLiterals;

namespace {

using Frame = PhotoSlideshow::Frame;
using Folder = PhotoSlideshow::Folder;

} // namespace

TEST(PhotoSlideshowSessions, StartKeepsItsBoundsAndPublishesTheNoFolderFrameOnce)
{
    SlideshowRig rig;
    // The steps run on one session, so each builds on the one before. Minutes are replaced each
    // time but never fall below 1, while pixels keep the largest value asked for: 200 after 400
    // stays 400, and 0 after 500 stays 500.
    const struct {
        int minutes;
        double pixels;
        int keptMinutes;
        double keptPixels;
    } steps[] = {{0, 400, 1, 400}, {-5, 200, 1, 400}, {30, 500, 30, 500}, {INT_MIN, 0, 1, 500}};
    for (const auto &step : steps) {
        rig.show.start(rig.id, std::nullopt, step.minutes, step.pixels);
        ASSERT_TRUE(rig.show.session(rig.id));
        EXPECT_EQ(rig.show.session(rig.id)->minutes, step.keptMinutes);
        EXPECT_EQ(rig.show.session(rig.id)->pixels, step.keptPixels);
    }
    EXPECT_EQ(rig.published, (QList<std::optional<Frame>>{Frame::noFolder()})) << "published once";
    EXPECT_FALSE(rig.show.timerPlan(rig.id)) << "nothing to change without a folder";
    EXPECT_TRUE(PhotoSlideshow::intervals == (std::array<int, 5>{1, 5, 10, 30, 60}));
    EXPECT_EQ(PhotoSlideshow::queueLabel, "app.orlanthe.kit.photos"_L1);
}

TEST(PhotoSlideshowSessions, TheSameFolderRescansWithoutResetAndANewBookmarkResets)
{
    SlideshowRig rig;
    const QString folder = pictureFolder({u"a.png"_s, u"b.png"_s});
    // The bookmark counts as part of the folder's identity: the same path with another bookmark is
    // treated as a new folder further down.
    const Folder marked{.path = folder, .bookmark = QByteArray("mark")};
    rig.show.start(rig.id, marked, 10, 100);
    ASSERT_TRUE(rig.settle());
    const qint64 first = rig.shownID();
    ASSERT_GT(first, 0);
    EXPECT_EQ(rig.history(), QStringList{u"a.png"_s});
    EXPECT_EQ(rig.show.session(rig.id)->generation, 1);

    ASSERT_TRUE(testenv::writeFile(folder + u"/c.png"_s, testenv::readFile(folder + u"/a.png"_s)));
    // The same folder again only refreshes the listing. The generation, the history and the photo
    // id must stay as they were, or the picture would jump whenever the widget is started anew.
    rig.show.start(rig.id, marked, 10, 100);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.files(), (QStringList{u"a.png"_s, u"b.png"_s, u"c.png"_s})) << "rescanned";
    EXPECT_EQ(rig.shownID(), first) << "the picture on show stays until its time is up";
    EXPECT_EQ(rig.show.session(rig.id)->generation, 1);
    EXPECT_EQ(rig.history(), QStringList{u"a.png"_s});

    rig.show.start(rig.id, Folder{.path = folder, .bookmark = QByteArray("other")}, 10, 100);
    EXPECT_FALSE(rig.show.frame(rig.id)) << "nothing to show until the scan is done";
    EXPECT_EQ(rig.show.session(rig.id)->generation, 2);
    // −1 means that no history entry is on show yet; the first picture after the scan moves it to
    // 0.
    EXPECT_EQ(rig.show.session(rig.id)->position, -1);
    ASSERT_TRUE(rig.settle());
    // Photo ids go on growing across a reset, so the same file shown again is still recognised as
    // a new photo.
    EXPECT_GT(rig.shownID(), first);
    EXPECT_EQ(rig.history(), QStringList{u"a.png"_s});
}

TEST(PhotoSlideshowSessions, TheChangeTimerWaitsForTheRestOfTheInterval)
{
    // The delay is the interval less the time already shown: 600 − 420 = 180 s. The tolerance is a
    // tenth of the delay but at most 5 s, so 180 gives 5 and 30 gives 3. An overdue picture, 720 s
    // into 600, gets 4 s instead of a negative wait. With nothing shown the full interval counts,
    // up to longestWait.
    const struct {
        const char *name;
        int minutes;
        std::optional<double> shownAgo;
        double delay;
        double tolerance;
    } cases[] = {
        {"restOfTheInterval", 10, 7 * 60.0, 180, 5},
        {"tenthOfTheDelay", 1, 30.0, 30, 3},
        {"overdue", 10, 12 * 60.0, 4, 0.4},
        {"nothingShownYet", 60, std::nullopt, 3600, 5},
        {"hugeMinutesCapped", INT_MAX, std::nullopt, PhotoSlideshow::longestWait, 5},
    };
    for (const auto &c : cases) {
        const auto rig = std::make_unique<SlideshowRig>();
        // A missing folder yields no picture, so shownAt stays absent and the rows without an
        // elapsed time get the state they need.
        rig->start(c.shownAgo ? pictureFolder({u"a.png"_s}) : testenv::home() + u"/no such folder"_s, c.minutes);
        ASSERT_TRUE(rig->settle());
        ASSERT_EQ(rig->show.session(rig->id)->shownAt.has_value(), c.shownAgo.has_value()) << c.name;
        rig->clock.advance(c.shownAgo.value_or(0));
        rig->show.pause(rig->id);
        EXPECT_FALSE(rig->show.timerPlan(rig->id)) << c.name;
        // The pause removed the plan, and starting the same folder again must work it out anew
        // from the time the picture was first shown.
        rig->start(rig->show.session(rig->id)->folder->path, c.minutes);
        const std::optional<kit::ScheduledWork::Plan> plan = rig->show.timerPlan(rig->id);
        ASSERT_TRUE(plan) << c.name;
        EXPECT_DOUBLE_EQ(plan->seconds, c.delay) << c.name;
        EXPECT_DOUBLE_EQ(plan->tolerance, c.tolerance) << c.name;
        EXPECT_FALSE(plan->repeats) << c.name;
        ASSERT_TRUE(rig->settle());
    }
}

TEST(PhotoSlideshowSessions, AfterAPauseLongerThanTheIntervalThePictureChangesFourSecondsLater)
{
    SlideshowRig rig;
    rig.start(pictureFolder({u"a.png"_s, u"b.png"_s}), 1);
    ASSERT_TRUE(rig.settle());
    const qint64 first = rig.shownID();
    rig.show.pause(rig.id);
    // Five whole intervals pass while paused, so the picture is long overdue on return.
    rig.scheduler.advance(300);
    EXPECT_EQ(rig.show.pendingWork(), 0) << "no change while paused";
    rig.start(rig.show.session(rig.id)->folder->path, 1);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownID(), first);
    // Stops just short of the 4 s grace and then completes it, which pins the change to that
    // moment and not merely to some time after the restart.
    rig.scheduler.advance(3.9);
    EXPECT_EQ(rig.show.pendingWork(), 0);
    rig.scheduler.advance(0.1);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownName(), u"b.png"_s);
    EXPECT_EQ(rig.show.frame(rig.id)->previous->id, first);
    EXPECT_DOUBLE_EQ(rig.show.timerPlan(rig.id)->seconds, 60);
}

TEST(PhotoSlideshowSessions, ALockedScreenHoldsThePictureAndTheNextChangeComesAFullIntervalLater)
{
    SlideshowRig rig;
    rig.start(pictureFolder({u"a.png"_s, u"b.png"_s}), 5);
    ASSERT_TRUE(rig.settle());
    const qint64 first = rig.shownID();
    rig.source.send(kit::ActivitySource::Event::screenLocked);
    // The timer does run out at 300 s, but the locked screen turns the change into a new wait:
    // shownAt moves to the present and another 300 s are planned.
    rig.scheduler.advance(300);
    EXPECT_EQ(rig.show.pendingWork(), 0) << "the folder is not even listed";
    EXPECT_EQ(rig.shownID(), first);
    EXPECT_EQ(rig.show.session(rig.id)->shownAt, rig.clock.now());
    EXPECT_DOUBLE_EQ(rig.show.timerPlan(rig.id)->seconds, 300);

    rig.source.send(kit::ActivitySource::Event::screenUnlocked);
    rig.scheduler.advance(300);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownName(), u"b.png"_s);
}

TEST(PhotoSlideshowSessions, CloseDuringAScanLeavesNothingBehind)
{
    SlideshowRig rig;
    rig.show.close(rig.id);
    EXPECT_TRUE(rig.published.isEmpty()) << "closing an unknown widget does nothing";
    rig.start(pictureFolder({u"a.png"_s}));
    // Closed before settle(), so the scan's result arrives for a session that no longer exists.
    rig.show.close(rig.id);
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.show.session(rig.id));
    EXPECT_FALSE(rig.show.frame(rig.id));
    EXPECT_TRUE(rig.published.isEmpty()) << "the late scan publishes nothing";
    EXPECT_EQ(rig.scheduler.waiting(), 0) << "its timer went with it";

    // Started again under the same id while the closed session's scan is still queued: only
    // the new folder's pictures are taken.
    rig.start(pictureFolder({u"a.png"_s}));
    rig.show.close(rig.id);
    rig.start(pictureFolder({u"b.png"_s}));
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.files(), QStringList{u"b.png"_s});
    EXPECT_EQ(rig.history(), QStringList{u"b.png"_s});
}

TEST(PhotoSlideshowSessions, DemoPicturesStartOnSuccessivePicturesStepBothWaysAndEndWithARescan)
{
    SlideshowRig rig;
    QList<QImage> demo;
    for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
        // Each demo image has a single flat colour, so one pixel is enough to tell which of them
        // is on show.
        QImage image(2, 2, QImage::Format_RGB32);
        image.fill(colour);
        demo.append(image);
    }
    const QList<QUuid> ids{platform::FakeClock::idNumber(2), platform::FakeClock::idNumber(3),
                           platform::FakeClock::idNumber(4), platform::FakeClock::idNumber(5)};
    for (const QUuid &id : ids)
        rig.show.start(id, std::nullopt, 10, 100);
    // The first widget has a folder whose scan is still under way when demo mode begins.
    rig.start(pictureFolder({u"a.png"_s}));
    // Starts demo mode without settling first, so the folder's scan comes back while demo pictures
    // are up and must change neither the frame nor the file list.
    rig.show.setDemo(demo);
    ASSERT_TRUE(rig.settle());
    EXPECT_FALSE(rig.show.frame(rig.id)->current->path) << "the scan's result was dropped";
    EXPECT_TRUE(rig.show.session(rig.id)->files.isEmpty());
    QList<qsizetype> indexes;
    for (const QUuid &id : QList<QUuid>{rig.id} + ids)
        indexes.append(rig.show.session(id)->demoIndex);
    // Three pictures for five widgets, so the index wraps: 0, 1, 2, 0, 1. The widget with the
    // folder gets 0 although it was started last.
    EXPECT_EQ(indexes, (QList<qsizetype>{0, 1, 2, 0, 1}));
    EXPECT_EQ(rig.show.frame(ids[0])->current->image.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_FALSE(rig.show.timerPlan(ids[0])) << "switching demo mode leaves the timers alone";

    // Stepping back goes 0 → 2 → 1, and next() then returns to 2.
    rig.show.previous(rig.id);
    rig.show.previous(rig.id);
    EXPECT_EQ(rig.show.session(rig.id)->demoIndex, 1) << "from the first back to the last, then on";
    rig.show.next(rig.id);
    EXPECT_EQ(rig.show.session(rig.id)->demoIndex, 2);
    // During demo mode even an id without a session can advance; the last line of the test shows
    // that this ends with it.
    EXPECT_TRUE(rig.show.canAdvance(platform::FakeClock::idNumber(99)));
    EXPECT_FALSE(rig.show.canGoBack(rig.id));
    EXPECT_FALSE(rig.show.currentURL(rig.id));

    rig.show.setDemo(QList<QImage>{});
    EXPECT_FALSE(rig.show.isDemo()) << "an empty list ends demo mode";
    // Widgets without a folder get their fixed frame back at once, while the one with a folder
    // shows nothing until its new scan is done.
    EXPECT_EQ(rig.show.frame(ids[0]), Frame::noFolder());
    EXPECT_FALSE(rig.show.frame(rig.id)) << "rescanning";
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownName(), u"a.png"_s);
    EXPECT_EQ(rig.show.currentURL(rig.id), QUrl::fromLocalFile(*rig.show.frame(rig.id)->current->path));
    EXPECT_FALSE(rig.show.canAdvance(platform::FakeClock::idNumber(99)));
}
