/*
 * Checks how copied pictures travel from the pasteboard into the engine's history, with large
 * copies detected either on the calling thread or in the background. The tests build a snapshot
 * around PNG bytes, feed it through the rig, then look at the history, the last skip or the stored
 * files. Background results arrive later, so those tests wait before they judge.
 */
#include "core/capture/engine/CaptureLoop.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/core/capture/ImageFixtures.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace enginetest;

namespace {

PasteboardSnapshot imageCopy(const QByteArray &png)
{
    PasteboardSnapshot snapshot;
    snapshot.types = {u"public.png"_s};
    snapshot.image = PasteboardSnapshot::Image{u"public.png"_s, png};
    return snapshot;
}

// The seed changes the width, so picture(1) is 41 pixels wide and picture(3) is 43. Equal seeds
// give the same picture, which the merge test relies on.
QByteArray picture(int seed)
{
    return imagefixture::encoded(imagefixture::flatPicture(40 + seed, 30), "PNG");
}

TEST(VaviEngineImageTest, ImagesDetectedInTheBackgroundArriveInCopyOrder)
{
    Rig rig;
    rig.engine->capture().setDetectsLargeCopiesInBackground(true);
    rig.copyAndTick(imageCopy(picture(1)));
    rig.copyAndTick(imageCopy(picture(2)));
    rig.copyAndTick(imageCopy(picture(3)));
    // Nothing was decoded on this thread: the copies are still on their way.
    EXPECT_TRUE(rig.engine->history().isEmpty());
    ASSERT_TRUE(Rig::waitFor([&] { return rig.engine->history().size() == 3; }));
    QList<qint64> widths;
    for (const VaviItem &item : rig.engine->history())
        widths.append(item.image ? static_cast<qint64>(item.image->width) : -1);
    // The history lists the newest first, so copy order 41, 42, 43 reads backwards here. An item
    // without image details would show up as -1.
    EXPECT_EQ(widths, (QList<qint64>{43, 42, 41}));
}

TEST(VaviEngineImageTest, ABackgroundImageFinishingDuringAPauseIsDroppedWithoutAReason)
{
    Rig rig;
    rig.engine->capture().setDetectsLargeCopiesInBackground(true);
    rig.copyAndTick(imageCopy(picture(1)));
    rig.engine->updateSettings([&](VaviSettings &s) { s.pausedUntil = rig.clock->now().adding(3600); });
    rig.engine->flushSaves(); // lets the settings writer finish; detection runs on its own worker
    // An item that must not appear gives nothing to wait for, so the worker gets a fixed time and
    // its queued result is then delivered.
    QTest::qWait(200);
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.engine->history().isEmpty());
    EXPECT_EQ(rig.engine->lastSkip(), std::nullopt);
}

TEST(VaviEngineImageTest, AnImageWithTextIsReadAtOnce)
{
    Rig rig;
    rig.engine->capture().setDetectsLargeCopiesInBackground(true);
    PasteboardSnapshot both = imageCopy(picture(1));
    both.types.prepend(u"public.utf8-plain-text"_s);
    both.string = u"a caption"_s;
    rig.copyAndTick(both);
    // No wait comes before this check: with text beside the picture, the copy is taken within the
    // tick even though background detection is on.
    EXPECT_EQ(rig.engine->history().size(), 1);
}

TEST(VaviEngineImageTest, AMergedImageWritesTheFilesItsFirstCopyCouldNot)
{
    auto keys = std::make_shared<platform::ScriptedKeyStore>();
    Rig rig(WithStore::yes, WithPins::no, keys);
    rig.open();
    // Set after the store is open, so only the saving of the key fails. The item still enters the
    // history, but no picture file is written for it.
    keys->saveFailure = VaviStoreError::keychain(-61);
    rig.copyAndTick(imageCopy(picture(1)));
    rig.settle();
    ASSERT_EQ(rig.engine->history().size(), 1);
    const QUuid id = rig.engine->history().first().id;
    EXPECT_FALSE(QFileInfo::exists(rig.store->imageURL(id)));
    EXPECT_EQ(rig.engine->problem(), std::nullopt);

    keys->saveFailure.reset();
    // Another copy in between puts the picture second, so finding its id first again shows that
    // the repeat was merged and moved up.
    rig.copyAndTick(textCopy(u"something else"_s));
    rig.copyAndTick(imageCopy(picture(1)));
    rig.settle();
    EXPECT_EQ(rig.engine->history().first().id, id);
    EXPECT_TRUE(QFileInfo::exists(rig.store->imageURL(id)));
    EXPECT_TRUE(QFileInfo::exists(rig.store->thumbnailURL(id)));
}

TEST(VaviEngineImageTest, ImageBytesThatDoNotDecodeLeaveTheEngineRunning)
{
    for (const bool background : {false, true}) {
        Rig rig;
        rig.engine->capture().setDetectsLargeCopiesInBackground(background);
        // A PNG signature followed by text, then empty bytes: the first looks like a picture by
        // its start, the second has nothing to read.
        rig.copyAndTick(imageCopy("\x89PNG\r\n\x1a\n but nothing after"));
        rig.copyAndTick(imageCopy(QByteArray()));
        QTest::qWait(50);
        rig.copyAndTick(textCopy(u"still here"_s));
        ASSERT_TRUE(Rig::waitFor([&] { return rig.historyTexts().contains(u"still here"_s); }));
    }
}

} // namespace
