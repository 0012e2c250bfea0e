/*
 * Drives a slideshow from picture to picture and looks at what is shown, remembered and dropped. A
 * step is requested through next(), previous() or the timer, the scan and decode then run in the
 * background, and settle() has to return before the result can be read. The queued picks make the
 * random choice predictable: start() uses up the first one, and later names go to the new choices
 * that follow. Files that fail to decode leave the listing, so a single step may use several
 * picks.
 */
#include "tests/kit/widgets/media/photos/PhotoSlideshowRig.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <memory>

#include <sys/stat.h>

using kit::PhotoSlideshow;
using photorig::pictureFolder;
using photorig::SlideshowRig;
using namespace Qt::StringLiterals;

TEST(PhotoSlideshowAdvance, ThePictureOnShowNeverComesTwiceInARow)
{
    // Uses the real random source, so the rig's own check of the candidates does not run and the
    // loop below must catch a repeat itself.
    SlideshowRig rig(PhotoSlideshow::systemRandom);
    rig.start(pictureFolder({u"a.png"_s, u"b.png"_s, u"c.png"_s}));
    ASSERT_TRUE(rig.settle());
    QHash<QString, int> after; // how often each picture followed b
    for (int n = 0; n < 1000; ++n) {
        const std::optional<QString> before = rig.shownName();
        rig.show.next(rig.id);
        ASSERT_TRUE(rig.settle());
        ASSERT_NE(rig.shownName(), before) << "advance " << n;
        if (before == u"b.png"_s)
            ++after[*rig.shownName()];
    }
    // With three pictures b is on show for roughly a third of the 1000 steps, so a and c should
    // each follow it about 167 times. The limit of 30 lies far below that, so chance alone won't
    // fail the test while a one-sided choice still will.
    EXPECT_GT(after.value(u"a.png"_s), 30);
    EXPECT_GT(after.value(u"c.png"_s), 30);

    // Two files with a on show always give b.
    SlideshowRig two;
    two.start(pictureFolder({u"a.png"_s, u"b.png"_s}));
    ASSERT_TRUE(two.settle());
    // With no picks queued the rig takes the first candidate, so a opens the show. The picture on
    // show is then left out, which leaves a single candidate at each step and makes the two
    // alternate.
    for (const QString &expected : {u"b.png"_s, u"a.png"_s, u"b.png"_s}) {
        two.show.next(two.id);
        ASSERT_TRUE(two.settle());
        EXPECT_EQ(two.shownName(), expected);
    }
}

TEST(PhotoSlideshowAdvance, AOnePictureFolderShowsItAgainAsANewPhoto)
{
    SlideshowRig rig;
    rig.start(pictureFolder({u"only.png"_s}));
    ASSERT_TRUE(rig.settle());
    // The path can't tell two showings of the same file apart, so the growing photo id has to. A
    // lone file also stays a candidate while it is on show, otherwise next() would have nothing to
    // pick.
    const qint64 first = rig.shownID();
    EXPECT_TRUE(rig.show.canAdvance(rig.id));
    rig.show.next(rig.id);
    ASSERT_TRUE(rig.settle());
    const PhotoSlideshow::Frame frame = *rig.show.frame(rig.id);
    EXPECT_GT(frame.current->id, first);
    EXPECT_EQ(frame.current->path, frame.previous->path);
    EXPECT_EQ(frame.previous->id, first);
    EXPECT_EQ(frame.current->image.size(), QSize(8, 6));
}

TEST(PhotoSlideshowAdvance, TheHistoryWorksLikeABrowsersAndKeepsThirty)
{
    SlideshowRig rig;
    // The first name is used by start() and the other three by the next() calls, which leaves the
    // queue empty for the steps through the history.
    rig.picks = {u"a.png"_s, u"b.png"_s, u"c.png"_s, u"d.png"_s};
    rig.start(pictureFolder({u"a.png"_s, u"b.png"_s, u"c.png"_s, u"d.png"_s, u"e.png"_s}));
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.show.session(rig.id)->position, 0);
    EXPECT_FALSE(rig.show.canGoBack(rig.id));
    const kit::Date startedAt = rig.clock.now();
    rig.clock.advance(60);
    rig.show.previous(rig.id);
    EXPECT_EQ(rig.show.session(rig.id)->shownAt, startedAt) << "nothing to go back to: not even the wait restarts";
    for (int n = 0; n < 3; ++n) {
        rig.show.next(rig.id);
        ASSERT_TRUE(rig.settle());
    }
    EXPECT_EQ(rig.history(), (QStringList{u"a.png"_s, u"b.png"_s, u"c.png"_s, u"d.png"_s}));
    for (int n = 0; n < 2; ++n) {
        rig.show.previous(rig.id);
        // Read before settle(): the full ten minutes are planned as soon as previous() is called,
        // not when the picture has been decoded.
        EXPECT_DOUBLE_EQ(rig.show.timerPlan(rig.id)->seconds, 600) << "going back restarts the wait";
        ASSERT_TRUE(rig.settle());
    }
    EXPECT_EQ(rig.shownName(), u"b.png"_s);
    EXPECT_EQ(rig.show.session(rig.id)->position, 1);
    EXPECT_TRUE(rig.show.canGoBack(rig.id));
    // No pick is queued here, so a new random choice would take the first candidate, a. Getting c
    // shows that the step came from the history.
    rig.show.next(rig.id);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownName(), u"c.png"_s) << "forward through the history first";
    // Back on b at position 1, with c and d still ahead, so that the timed change below has
    // something to cut off.
    rig.show.previous(rig.id);
    ASSERT_TRUE(rig.settle());

    rig.picks = {u"e.png"_s};
    rig.scheduler.advance(600);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.history(), (QStringList{u"a.png"_s, u"b.png"_s, u"e.png"_s})) << "what lay ahead is dropped";
    EXPECT_EQ(rig.show.session(rig.id)->position, 2);

    // Three entries plus 40 steps would make 43, so the oldest must go and the position must stay
    // on the last index. With no picks queued the show alternates between a and b, so repeated
    // visits to a file count as separate entries.
    for (int n = 0; n < 40; ++n) {
        rig.show.next(rig.id);
        ASSERT_TRUE(rig.settle());
    }
    EXPECT_EQ(rig.show.session(rig.id)->history.size(), PhotoSlideshow::historyLimit);
    EXPECT_EQ(rig.show.session(rig.id)->position, PhotoSlideshow::historyLimit - 1);
    EXPECT_EQ(rig.history().last(), *rig.shownName());
}

TEST(PhotoSlideshowAdvance, AHistoryEntryWhoseFileWentIsDroppedAndThePictureStays)
{
    SlideshowRig rig;
    rig.picks = {u"a.png"_s, u"b.png"_s, u"c.png"_s};
    const QString folder = pictureFolder({u"a.png"_s, u"b.png"_s, u"c.png"_s});
    rig.start(folder);
    ASSERT_TRUE(rig.settle());
    for (int n = 0; n < 2; ++n) {
        rig.show.next(rig.id);
        ASSERT_TRUE(rig.settle());
    }
    const qint64 shown = rig.shownID();
    // The history is a, b, c with c on show, so b is the entry previous() reaches for. Losing it
    // moves c from position 2 to 1, and the unchanged id shows that c was not loaded again.
    ASSERT_TRUE(QFile::remove(folder + u"/b.png"_s));
    rig.show.previous(rig.id);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.history(), (QStringList{u"a.png"_s, u"c.png"_s}));
    EXPECT_EQ(rig.show.session(rig.id)->position, 1);
    EXPECT_EQ(rig.shownID(), shown);
}

TEST(PhotoSlideshowAdvance, UndecodableFilesLeaveTheListingAfterAtMostFourTries)
{
    const struct {
        const char *name;
        QStringList pictures;
        QStringList broken;
        QStringList picks;
        bool advanceAfterStart;
        QStringList filesLeft;
        std::optional<QString> shown;
    } cases[] = {
        {"pictureOnShowStays", {u"good.png"_s}, {u"x1.png"_s, u"x2.png"_s, u"x3.png"_s, u"x4.png"_s, u"x5.png"_s},
         {u"good.png"_s, u"x1.png"_s, u"x2.png"_s, u"x3.png"_s, u"x4.png"_s}, true, {u"good.png"_s, u"x5.png"_s},
         u"good.png"_s},
        {"nothingOnShowEmpty", {}, {u"x1.png"_s, u"x2.png"_s, u"x3.png"_s, u"x4.png"_s, u"x5.png"_s},
         {u"x1.png"_s, u"x2.png"_s, u"x3.png"_s, u"x4.png"_s}, false, {u"x5.png"_s}, std::nullopt},
        {"theOneFileLeftIsTriedEvenThoughItIsOnShow", {u"good.png"_s}, {u"x1.png"_s},
         {u"good.png"_s, u"x1.png"_s}, true, {u"good.png"_s}, u"good.png"_s},
        {"twoBrokenFiles", {}, {u"x1.png"_s, u"x2.png"_s}, {}, false, {}, std::nullopt},
    };
    for (const auto &c : cases) {
        const auto rig = std::make_unique<SlideshowRig>();
        rig->picks = c.picks;
        rig->start(pictureFolder(c.pictures, c.broken));
        ASSERT_TRUE(rig->settle());
        if (c.advanceAfterStart) {
            rig->show.next(rig->id);
            ASSERT_TRUE(rig->settle());
        }
        EXPECT_EQ(rig->files(), c.filesLeft) << c.name;
        EXPECT_EQ(rig->shownName(), c.shown) << c.name;
        EXPECT_EQ(rig->show.frame(rig->id)->isEmpty, !c.shown) << c.name;
        // An empty queue shows that each queued name was really asked for, so the tries did not
        // stop early.
        EXPECT_TRUE(rig->picks.isEmpty()) << c.name;
    }
}

TEST(PhotoSlideshowAdvance, AFolderThatStaysEmptyIsPublishedOnceAndPicturesCopiedInShowAtTheNextChange)
{
    SlideshowRig rig;
    const QString folder = pictureFolder({});
    rig.start(folder);
    ASSERT_TRUE(rig.settle());
    // Lets a whole interval pass so the folder is scanned a second time; the same empty result
    // must not be published again.
    rig.scheduler.advance(600);
    ASSERT_TRUE(rig.settle());
    const PhotoSlideshow::Frame empty{.current = std::nullopt, .previous = std::nullopt, .isEmpty = true};
    EXPECT_EQ(rig.published, (QList<std::optional<PhotoSlideshow::Frame>>{empty})) << "published once";
    EXPECT_FALSE(rig.show.canAdvance(rig.id));
    rig.show.next(rig.id);
    EXPECT_EQ(rig.show.pendingWork(), 0);

    ASSERT_TRUE(testenv::writeFile(folder + u"/new.png"_s, imagefixture::encoded(imagefixture::flatPicture(3, 3), "png")));
    rig.scheduler.advance(600);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownName(), u"new.png"_s);
    EXPECT_FALSE(rig.show.frame(rig.id)->isEmpty);
}

TEST(PhotoSlideshowAdvance, AScanFromBeforeAFolderChangeIsDropped)
{
    SlideshowRig rig;
    const QString before = pictureFolder({u"old.png"_s});
    const QString after = pictureFolder({u"new.png"_s});
    // No settle() between the two starts, so the first folder's scan is still outstanding when the
    // second folder replaces it.
    rig.start(before);
    rig.start(after);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.files(), QStringList{u"new.png"_s});
    // Looks through each published frame and not just the last, because an old picture that
    // appeared briefly would be gone by the end.
    for (const std::optional<PhotoSlideshow::Frame> &frame : std::as_const(rig.published)) {
        if (frame && frame->current) {
            EXPECT_TRUE(frame->current->path->startsWith(after)) << qPrintable(*frame->current->path);
        }
    }
    EXPECT_EQ(rig.shownName(), u"new.png"_s);
}

TEST(PhotoSlideshowAdvance, PipesBombsAndPicturesDeletedAfterTheScanEndInADefinedFrame)
{
    SlideshowRig rig;
    const QString folder = pictureFolder({u"good.png"_s});
    ASSERT_TRUE(testenv::writeFile(folder + u"/bomb.png"_s, imagefixture::pngClaiming(30000, 30000)));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + u"/a.jpg"_s).constData(), 0600), 0);
    // Forces the oversized file to be tried first. Its failure leaves good.png as the sole
    // candidate for the next try.
    rig.picks = {u"bomb.png"_s};
    rig.start(folder);
    ASSERT_TRUE(rig.settle());
    EXPECT_EQ(rig.shownName(), u"good.png"_s) << "the bomb was dropped like an undecodable file";
    EXPECT_EQ(rig.files(), QStringList{u"good.png"_s}) << "the pipe is no picture";

    // The listing still names the file, so next() finds out only when it tries to decode it.
    // Nothing else is listed, so the show ends in the empty frame instead of keeping the old
    // picture.
    ASSERT_TRUE(QFile::remove(folder + u"/good.png"_s));
    rig.show.next(rig.id);
    ASSERT_TRUE(rig.settle());
    EXPECT_TRUE(rig.show.frame(rig.id)->isEmpty);
    EXPECT_TRUE(rig.files().isEmpty());
}
