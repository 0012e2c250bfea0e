/*
 * Exercises pins and boards through the engine, together with the document of pins shared with a
 * sibling program. The action rig supplies copies of a chosen age, a second handle on the shared
 * pins and a count of saves. Items move between history and pins by toggling, while boards refer
 * to items by id. Saving and picture reading finish later, so tests that depend on them settle the
 * rig first.
 */
#include "tests/core/capture/ActionRig.h"
#include "tests/core/capture/ImageFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace actiontest;

namespace {

// A fixed id lets a test tell the sibling's pin from the items this engine made itself.
const QUuid theirID = QUuid::fromString(u"{AAAAAAAA-0000-4000-8000-0000000000AA}"_s);

// A pin the sibling program made, known to this program only through the shared document.
void siblingPins(ActionRig &a, const QString &text)
{
    auto sibling = a.pins.otherProgram();
    ASSERT_TRUE(sibling->update([&](kit::ClipboardPins &pins) {
        pins.insert(kit::PinRecord::makeText(text, theirID, std::nullopt, std::nullopt, kit::Date{1}));
    }));
    // The sibling's update alone is not enough: this hands the change on to the program under
    // test.
    a.pins.deliver();
}

// Built afresh on each call with the same bytes, so a test can call it again to get the expected
// data.
PasteboardSnapshot pictureCopy()
{
    PasteboardSnapshot snapshot;
    snapshot.types = {u"public.png"_s};
    snapshot.image = PasteboardSnapshot::Image{u"public.png"_s,
                                               imagefixture::encoded(imagefixture::flatPicture(40, 30), "PNG")};
    return snapshot;
}

TEST(VaviEnginePinsTest, TogglingTwicePinsThenBringsTheCopyBackOnTopDatedNow)
{
    ActionRig a;
    const VaviItem item = a.copied(u"first"_s, 100);
    a.copied(u"second"_s, 50);
    a.engine().boards().togglePin(item);
    EXPECT_EQ(a.pinTexts(), QStringList{u"first"_s});
    EXPECT_EQ(a.historyTexts(), QStringList{u"second"_s});
    // Moves the clock on so that the date given at unpinning differs from the one at pinning.
    a.rig.clock->advance(30);
    a.engine().boards().togglePin(item);
    EXPECT_TRUE(a.pinTexts().isEmpty());
    // The returning item goes above "second", although it was the older copy at first.
    EXPECT_EQ(a.historyTexts(), (QStringList{u"first"_s, u"second"_s}));
    EXPECT_EQ(a.engine().history().constFirst().date, a.rig.clock->now());
}

TEST(VaviEnginePinsTest, UnpinningTheSiblingsPinAddsItOrMergesIntoTheSameContent)
{
    for (bool sameContentInHistory : {false, true}) {
        ActionRig a;
        const VaviItem mine = a.copied(u"shared text"_s, 100);
        // Forgetting the item leaves no equal content in the history, so the unpinned item comes
        // in under the sibling's id. Otherwise it merges and the id already in the history stays.
        if (!sameContentInHistory)
            a.engine().edits().forget(mine.id);
        siblingPins(a, u"shared text"_s);
        const VaviItem pin = *a.engine().item(theirID);
        a.engine().boards().togglePin(pin);
        EXPECT_TRUE(a.engine().boards().pinnedIDs().isEmpty());
        ASSERT_EQ(a.engine().history().size(), 1);
        const VaviItem back = a.engine().history().constFirst();
        EXPECT_EQ(back.id, sameContentInHistory ? mine.id : theirID);
        EXPECT_EQ(back.date, a.rig.clock->now());
    }
}

TEST(VaviEnginePinsTest, CopiesThePinsRefuseStayUnpinnedButTheEngineStillSaves)
{
    ActionRig a;
    VaviItem secret = a.copied(u"hunter2"_s);
    // The mark is set on the value handed to togglePin, as are the picture details below; the
    // engine is not told separately.
    secret.isSensitive = true;
    // Refused for its length alone, at 200,001 characters.
    const VaviItem huge = a.copied(QString(200001, u'x'));
    VaviItem picture = a.copied(u"stands for a picture"_s);
    picture.kind = VaviKind::image; // no sealed file under its id
    picture.image = VaviImageInfo{.type = u"public.png"_s, .width = 1, .height = 1, .byteCount = 1, .digest = u"d"_s};
    for (const VaviItem &item : {secret, huge, picture}) {
        a.countSaves();
        a.engine().boards().togglePin(item);
        // The picture's missing file is noticed only after a deferred read, so the rig must settle
        // before the pin state means anything.
        a.rig.settle();
        EXPECT_FALSE(a.engine().boards().isPinned(item.id));
        EXPECT_GE(a.saves, 1);
    }
    EXPECT_TRUE(a.pins.bridge->pins().isEmpty());
}

TEST(VaviEnginePinsTest, APictureIsPinnedWithItsSealedBytes)
{
    ActionRig a;
    a.rig.copyAndTick(pictureCopy());
    // The sealed file has to be on disk before the toggle, as the pin takes its bytes from there.
    a.rig.settle();
    const VaviItem picture = a.engine().history().constFirst();
    a.engine().boards().togglePin(picture);
    EXPECT_FALSE(a.engine().boards().isPinned(picture.id)); // the picture is still being read
    a.rig.settle();
    ASSERT_TRUE(a.engine().boards().isPinned(picture.id));
    EXPECT_EQ(a.pins.bridge->pinImageData(picture.id), pictureCopy().image->data);
}

TEST(VaviEnginePinsTest, ASecondProgramsChangeIsPublished)
{
    ActionRig a;
    siblingPins(a, u"from the sibling"_s);
    EXPECT_EQ(a.pinTexts(), QStringList{u"from the sibling"_s});
}

TEST(VaviEnginePinsTest, BoardNamesAreKeptWholeAndCutToSixtyCharactersOnRename)
{
    ActionRig a;
    // Eighty characters as the user sees them, each a flag of two code points.
    QString name;
    // Each flag is two code points of two UTF-16 units, so 80 flags are 320 units long. Counting
    // units or code points would give a different cut.
    for (int n = 0; n < 80; ++n)
        name += u"\U0001F1E9\U0001F1EA"_s;
    const Pinboard board = a.engine().boards().add(name, u"blue"_s, u"star"_s);
    EXPECT_EQ(a.engine().pinboards().constFirst().name, name);
    a.engine().boards().rename(board.id, name);
    // Renaming keeps 60 flags, that is 60 * 4 = 240 units, whereas add above kept all 320.
    EXPECT_EQ(a.engine().pinboards().constFirst().name, name.left(60 * 4));
    a.engine().boards().setColor(board.id, u"green"_s);
    a.engine().boards().setSymbol(board.id, u"heart"_s);
    EXPECT_EQ(a.engine().pinboards().constFirst().color, u"green"_s);
    EXPECT_EQ(a.engine().pinboards().constFirst().symbol, u"heart"_s);
}

TEST(VaviEnginePinsTest, DeletingABoardPrunesTheOldCopiesItAloneKept)
{
    ActionRig a;
    a.engine().updateSettings([](VaviSettings &s) { s.retention = VaviRetention::day; });
    // Older than the day, yet not so old that the clock would seem wrong.
    const VaviItem alone = a.copied(u"alone"_s, 1.5 * 86400);
    const VaviItem twice = a.copied(u"on two boards"_s, 1.5 * 86400);
    const Pinboard first = a.engine().boards().add(u"One"_s, u"blue"_s, u"star"_s);
    const Pinboard second = a.engine().boards().add(u"Two"_s, u"blue"_s, u"star"_s);
    // Being on a board shields a copy from the one-day retention. Once the first board goes,
    // "alone" has nothing left to hold it, while "on two boards" is still held by the second.
    a.engine().boards().addTo(alone, first.id);
    a.engine().boards().addTo(twice, first.id);
    a.engine().boards().addTo(twice, second.id);
    a.engine().boards().remove(first.id);
    EXPECT_EQ(a.historyTexts(), QStringList{u"on two boards"_s});
    EXPECT_TRUE(a.engine().boards().itemsIn(first.id).isEmpty());
}

TEST(VaviEnginePinsTest, AddingToABoardMovesToItsEndAndAPinOnlyCopyMergesByContent)
{
    ActionRig a;
    const VaviItem one = a.copied(u"one"_s, 20);
    const VaviItem two = a.copied(u"two"_s, 10);
    const Pinboard board = a.engine().boards().add(u"Board"_s, u"blue"_s, u"star"_s);
    a.engine().boards().addTo(one, board.id);
    a.engine().boards().addTo(two, board.id);
    // Adding an item already on the board moves it: [one, two] becomes [two, one], with no
    // duplicate.
    a.engine().boards().addTo(one, board.id);
    EXPECT_EQ(a.engine().pinboards().constFirst().itemIDs, (QList<QUuid>{two.id, one.id}));

    siblingPins(a, u"two"_s);
    // The sibling's pin has its own id but the same text as two, so the board goes on using two's
    // id. No third entry appears and the order stays as it was.
    a.engine().boards().addTo(*a.engine().item(theirID), board.id);
    EXPECT_EQ(a.engine().pinboards().constFirst().itemIDs, (QList<QUuid>{two.id, one.id}));
    a.engine().boards().removeFrom(one, board.id);
    EXPECT_EQ(a.engine().boards().itemsIn(board.id), QList<VaviItem>{*a.engine().model().item(two.id)});
}

TEST(VaviEnginePinsTest, MovingBoardsClampsTheTargetAndIgnoresAPositionOutside)
{
    ActionRig a;
    const Pinboard b1 = a.engine().boards().add(u"1"_s, u"blue"_s, u"star"_s);
    const Pinboard b2 = a.engine().boards().add(u"2"_s, u"blue"_s, u"star"_s);
    const Pinboard b3 = a.engine().boards().add(u"3"_s, u"blue"_s, u"star"_s);
    // Position 10 lies beyond three boards and is clamped to the end, which turns [1, 2, 3] into
    // [2, 3, 1].
    a.engine().boards().move(0, 10);
    EXPECT_EQ(a.engine().pinboards(), (QList<Pinboard>{b2, b3, b1}));
    a.countSaves();
    // The last valid source position is 2, so 3 names no board. The order stays, yet one save is
    // still counted.
    a.engine().boards().move(3, 0);
    EXPECT_EQ(a.engine().pinboards(), (QList<Pinboard>{b2, b3, b1}));
    EXPECT_EQ(a.saves, 1);
}

TEST(VaviEnginePinsTest, WithoutPinsTogglingDoesNothing)
{
    // The plain rig has no pins attached, unlike the action rig used by the other tests here.
    Rig rig;
    rig.copyAndTick(textCopy(u"x"_s));
    const VaviHistory before = rig.engine->model();
    rig.engine->boards().togglePin(rig.engine->history().constFirst());
    // Comparing the whole model catches side effects beyond the item itself, such as a changed
    // date or order.
    EXPECT_EQ(rig.engine->model(), before);
    EXPECT_TRUE(rig.engine->pins().isEmpty());
}

} // namespace
