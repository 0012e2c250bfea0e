/*
 * Tests changes to copies that are already in the history: renaming, editing, reverting,
 * forgetting and clearing. Copies are made through an ActionRig with a chosen age, an edit is
 * applied, and the result is read from the model, the boards, the shared pins, the files in the
 * store or a count of requested saves. Two parameter tables cover the titles and the combinations
 * of clear range and pin handling. Changes to shared pins reach the other program's view only once
 * they are delivered, and file deletions are checked after the rig has settled.
 */
#include "core/capture/engine/CaptureLoop.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/records/VaviHistory.h"
#include "tests/support/CaseName.h"
#include "tests/core/capture/ActionRig.h"

#include <gtest/gtest.h>

#include <QFileInfo>

using namespace Qt::StringLiterals;
using namespace vavi;
using namespace actiontest;

namespace {

// Handed to clear, which needs a calendar to tell where today begins, so that the result does not
// hang on the time zone of the machine.
const Calendar utc{};

struct RenameCase {
    const char *name;
    std::optional<QString> title;
    // The title expected afterwards; nullopt means the copy has none.
    std::optional<QString> stored;
};

class VaviEngineRenameTest : public ::testing::TestWithParam<RenameCase> {};

TEST_P(VaviEngineRenameTest, ATitleIsTrimmedAndABlankOneRemovesIt)
{
    ActionRig a;
    const VaviItem item = a.copied(u"some text"_s);
    // Counting starts after the copy was made, so only the two renames below are counted.
    a.countSaves();
    // Gives each row a title to replace or remove; without it the rows that expect none would pass
    // even if rename did nothing.
    a.engine().edits().rename(item.id, u"Old"_s);
    a.engine().edits().rename(item.id, GetParam().title);
    EXPECT_EQ(a.engine().history().constFirst().customTitle, GetParam().stored);
    EXPECT_EQ(a.saves, 2);
}

INSTANTIATE_TEST_SUITE_P(Titles, VaviEngineRenameTest,
                         ::testing::Values(RenameCase{"padded", u"  word\n"_s, u"word"_s},
                                           RenameCase{"inner", u"two words"_s, u"two words"_s},
                                           RenameCase{"spaces", u" \t "_s, std::nullopt},
                                           RenameCase{"empty", u""_s, std::nullopt},
                                           RenameCase{"none", std::nullopt, std::nullopt}), testenv::caseName);

TEST(VaviEngineEditsTest, AnEditedCopyMergesLaterCopiesOfItsNewTextAndRevertsToItsFirst)
{
    ActionRig a;
    const VaviItem item = a.copied(u"before"_s);
    a.engine().edits().edit(item, u"after"_s);
    EXPECT_EQ(a.historyTexts(), QStringList{u"after"_s});
    // The first text has to be kept at the edit, since the revert below has no other source for
    // it.
    ASSERT_TRUE(a.engine().history().constFirst().original);

    // The fingerprint follows the content: the new text merges, the old one is a new copy.
    a.copied(u"after"_s);
    EXPECT_EQ(a.historyTexts(), QStringList{u"after"_s});
    EXPECT_EQ(a.engine().history().constFirst().timesCopied, 2);
    // Does not merge into the edited copy, although that one still keeps "before" as its original:
    // matching goes by the present content only.
    a.copied(u"before"_s);
    EXPECT_EQ(a.historyTexts(), (QStringList{u"before"_s, u"after"_s}));

    a.engine().edits().revert(item.id);
    // Looked up by id, because the copy made just above carries the same text.
    EXPECT_EQ(a.engine().model().item(item.id)->text, u"before"_s);
    EXPECT_EQ(a.engine().model().item(item.id)->original, std::nullopt);
}

TEST(VaviEngineEditsTest, PicturesAndFilesAreNeverEditedAndAskForNoSave)
{
    ActionRig a;
    for (VaviKind kind : {VaviKind::image, VaviKind::file}) {
        VaviItem item = a.copied(u"text"_s);
        // Only the value handed to edit changes its kind; the model still holds a text. The
        // refusal therefore has to come from the value passed in.
        item.kind = kind;
        a.countSaves();
        a.engine().edits().edit(item, u"changed"_s);
        EXPECT_EQ(a.saves, 0);
        EXPECT_EQ(a.engine().model().item(item.id)->text, u"text"_s);
    }
}

TEST(VaviEngineEditsTest, UnknownIdsChangeNothingButStillSave)
{
    ActionRig a;
    a.copied(u"kept"_s);
    // A full copy of the model, so the comparison below covers boards and titles as well as the
    // texts.
    const VaviHistory before = a.engine().model();
    VaviItem stranger = a.engine().model().library.items.constFirst();
    stranger.id = QUuid::fromString(u"{11111111-2222-3333-4444-555555555555}"_s);
    a.countSaves();
    a.engine().edits().rename(stranger.id, u"x"_s);
    a.engine().edits().edit(stranger, u"x"_s);
    a.engine().edits().revert(stranger.id);
    a.engine().edits().forget(stranger.id);
    EXPECT_EQ(a.engine().model(), before);
    // One save for each of the four calls. This differs from the refused edit of a picture or
    // file, which asks for none.
    EXPECT_EQ(a.saves, 4);
}

TEST(VaviEngineEditsTest, ForgettingAPinnedCopyRemovesItEverywhere)
{
    ActionRig a;
    const VaviItem item = a.copied(u"pinned"_s);
    const Pinboard board = a.engine().boards().add(u"Board"_s, u"blue"_s, u"star"_s);
    a.engine().boards().addTo(item, board.id);
    a.engine().boards().togglePin(item);
    ASSERT_TRUE(a.engine().boards().isPinned(item.id));
    // A second view of the same pins, as the other program has it. It must see the pin first, or
    // its being empty at the end would prove nothing.
    auto sibling = a.pins.otherProgram();
    ASSERT_EQ(sibling->value().pins.size(), 1);

    a.engine().edits().forget(item.id);
    EXPECT_FALSE(a.engine().boards().isPinned(item.id));
    EXPECT_EQ(sibling->value().pins.size(), 1); // the sibling reads the change when told
    a.pins.deliver();
    EXPECT_TRUE(sibling->value().pins.isEmpty());
    EXPECT_EQ(a.engine().model().item(item.id), std::nullopt);
    // The board itself stays; only its reference to the forgotten copy goes.
    EXPECT_TRUE(a.engine().pinboards().constFirst().itemIDs.isEmpty());
    EXPECT_TRUE(a.engine().allItems().isEmpty());
}

// Clearing: one copy of each sort, ten minutes old unless said otherwise.
struct ClearCase {
    const char *name;
    VaviHistory::ClearRange range;
    VaviHistory::Pins pins;
    QStringList history;  // what the model keeps, newest first
    QStringList pinsLeft; // what the shared pins keep
    // How many copies the board still lists. The board itself outlives every clear in the table.
    int boardMembers;
};

class VaviEngineClearTest : public ::testing::TestWithParam<ClearCase> {};

TEST_P(VaviEngineClearTest, ClearingTakesTheRangeAndSparesPinsAndBoardsUnlessAsked)
{
    ActionRig a;
    // The ages are set against a present of 18:40 UTC. This one falls on the day before, so both
    // narrower ranges leave it.
    a.copied(u"yesterday"_s, 86400);
    a.copied(u"this morning"_s, 8 * 3600); // 10:40 of the same day in UTC
    // One second outside the last hour, yet still today: 17:39:59.
    a.copied(u"just over an hour"_s, 3601);
    const VaviItem onBoard = a.copied(u"on a board"_s, 600);
    const VaviItem pinned = a.copied(u"pinned"_s, 600);
    a.copied(u"plain"_s, 600);
    const Pinboard board = a.engine().boards().add(u"Board"_s, u"blue"_s, u"star"_s);
    a.engine().boards().addTo(onBoard, board.id);
    a.engine().boards().togglePin(pinned);
    a.engine().edits().clear(GetParam().range, GetParam().pins, utc);

    QStringList kept;
    for (const VaviItem &item : a.engine().model().library.items)
        kept.append(item.text->toString());
    // Both lists are sorted, so the test compares which copies were kept and not their order.
    kept.sort();
    QStringList expected = GetParam().history;
    expected.sort();
    EXPECT_EQ(kept, expected);
    QStringList pinsLeft;
    for (const kit::PinRecord &pin : a.pins.bridge->pins())
        pinsLeft.append(*pin.text);
    EXPECT_EQ(pinsLeft, GetParam().pinsLeft);
    ASSERT_EQ(a.engine().pinboards().size(), 1);
    EXPECT_EQ(a.engine().pinboards().constFirst().itemIDs.size(), GetParam().boardMembers);
}

const QStringList everyCopy{u"yesterday"_s, u"this morning"_s, u"just over an hour"_s,
                            u"on a board"_s, u"pinned"_s,       u"plain"_s};

// With lastHour the copies aged 600 s are in range: sparing takes only "plain", including takes
// "on a board" and "pinned" too and empties the board. The shared pin stays even then, although
// its copy leaves the history; in this table only everything with include removes it.
INSTANTIATE_TEST_SUITE_P(
    Ranges, VaviEngineClearTest,
    ::testing::Values(
        ClearCase{"lastHourSpared", VaviHistory::ClearRange::lastHour, VaviHistory::Pins::spare,
                  {u"yesterday"_s, u"this morning"_s, u"just over an hour"_s, u"on a board"_s, u"pinned"_s},
                  {u"pinned"_s}, 1},
        ClearCase{"lastHourWithPins", VaviHistory::ClearRange::lastHour, VaviHistory::Pins::include,
                  {u"yesterday"_s, u"this morning"_s, u"just over an hour"_s}, {u"pinned"_s}, 0},
        ClearCase{"todaySpared", VaviHistory::ClearRange::today, VaviHistory::Pins::spare,
                  {u"yesterday"_s, u"on a board"_s, u"pinned"_s}, {u"pinned"_s}, 1},
        ClearCase{"todayWithPins", VaviHistory::ClearRange::today, VaviHistory::Pins::include, {u"yesterday"_s},
                  {u"pinned"_s}, 0},
        ClearCase{"everythingSpared", VaviHistory::ClearRange::everything, VaviHistory::Pins::spare,
                  {u"on a board"_s, u"pinned"_s}, {u"pinned"_s}, 1},
        ClearCase{"everythingWithPins", VaviHistory::ClearRange::everything, VaviHistory::Pins::include, {}, {}, 0}), testenv::caseName);

TEST(VaviEngineEditsTest, ACopyWaitingForPermissionIsNotTakenAfterAClear)
{
    ActionRig a;
    // Until access is granted a copy is held as pending instead of being taken into the history.
    a.rig.pasteboard->setAccess(VaviPasteboardAccess::notAsked);
    a.rig.copyAndTick(enginetest::textCopy(u"waiting"_s));
    ASSERT_TRUE(a.engine().pending());
    a.engine().edits().clear(VaviHistory::ClearRange::lastHour, VaviHistory::Pins::spare, utc);
    // The clear has to drop the held copy itself, as it is not in the model yet.
    EXPECT_FALSE(a.engine().pending());
    a.rig.pasteboard->setAccess(VaviPasteboardAccess::allowed);
    // With access granted, this is the moment a copy still held would be taken.
    a.engine().capture().refreshAccess();
    EXPECT_TRUE(a.engine().history().isEmpty());
}

TEST(VaviEngineEditsTest, ForgettingAndClearingDeleteTheSealedPictures)
{
    ActionRig a;
    const QUuid forgotten = a.copied(u"one"_s).id;
    const QUuid cleared = a.copied(u"two"_s).id;
    for (const QUuid &id : {forgotten, cleared}) {
        // These copies are texts and have no pictures of their own, so files are put where the
        // store would look for them by id. One id then goes through forget and the other through
        // clear, and each way must remove both files.
        ASSERT_TRUE(testenv::writeFile(a.rig.store->imageURL(id), "sealed"));
        ASSERT_TRUE(testenv::writeFile(a.rig.store->thumbnailURL(id), "sealed"));
    }
    a.engine().edits().forget(forgotten);
    a.engine().edits().clear(VaviHistory::ClearRange::everything, VaviHistory::Pins::spare, utc);
    // Lets deletions that are still running finish before the files are looked for.
    a.rig.settle();
    for (const QUuid &id : {forgotten, cleared}) {
        EXPECT_FALSE(QFileInfo::exists(a.rig.store->imageURL(id)));
        EXPECT_FALSE(QFileInfo::exists(a.rig.store->thumbnailURL(id)));
    }
}

} // namespace
