/*
 * Runs the view model's actions on boards, pastes, pins, deletions and text drafts, and checks the
 * state they leave in the engine and the notice they show. Board actions go through pinboards()
 * and text changes through edits(); both write to the engine the fixture holds, so the tests read
 * results straight from it. A notice can outlast the action that set it, so a test that expects
 * silence starts with a fresh model or calls clearNotice() first. Pastes report through a
 * callback, after settle() and a step of the rig's schedule.
 */
#include "core/analysis/search/VaviFilter.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/records/VaviTitle.h"
#include "tests/core/models/LibraryFixture.h"
#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

using namespace vavi;
using namespace librarytest;

namespace {

using Section = VaviLibrarySection;

// Used both as a board id and as a copy id that the engine does not know.
const QUuid unknown = QUuid::fromString(u"{00000000-0000-4000-8000-0000000000EE}"_s);

// Reads the board from the engine and not from the model's list, so the result does not depend on
// the section shown.
QStringList boardTexts(VaviEngine &engine, const QUuid &board)
{
    return textsOf(engine.boards().itemsIn(board));
}

struct NewBoardCase {
    // How many boards there are before the new one is made; the expected colour and symbol follow
    // from it.
    int existing;
    QString color;
    QString symbol;
};

// GoogleTest finds this by argument-dependent lookup and prints the row with it, instead of
// dumping the bytes of the struct.
void PrintTo(const NewBoardCase &row, std::ostream *out)
{
    *out << row.existing << " existing";
}

class VaviLibraryNewPinboardTest : public ::testing::TestWithParam<NewBoardCase> {};

TEST_P(VaviLibraryNewPinboardTest, TakesTheNextColourAndSymbolAndShowsTheEmptyBoard)
{
    LibraryFixture f;
    // The fixture's own two boards go first, so that the number of boards is exactly the one in
    // the row.
    f.engine().boards().remove(f.work.id);
    f.engine().boards().remove(f.home.id);
    for (int i = 0; i < GetParam().existing; ++i)
        f.engine().boards().add(QString::number(i), u"red"_s, u"link"_s);
    const auto model = f.lib.viewModel();
    // Nothing is left of this name once the white space is trimmed, so the default name is used.
    const Pinboard made = model->pinboards().newPinboard(u" \n "_s);
    EXPECT_EQ(made.name, u"New Pinboard"_s);
    EXPECT_EQ(made.color, GetParam().color);
    EXPECT_EQ(made.symbol, GetParam().symbol);
    // A new board goes to the end of the list.
    EXPECT_EQ(f.engine().pinboards().constLast(), made);
    EXPECT_EQ(model->section(), Section::pinboard(made.id));
    // The new board is shown straight away and is empty, so there is nothing to select.
    EXPECT_EQ(model->selectedID(), std::nullopt);
    EXPECT_EQ(model->title(), u"New Pinboard"_s);
}

// The colours run one place ahead of the count and wrap after nine: 0 boards give index 1, orange;
// 8 give 9, which wraps to 0, red; 16 give 17, which wraps to 8, graphite. The symbols wrap after
// sixteen, so 0 and 16 boards give the same one.
INSTANTIATE_TEST_SUITE_P(Counts, VaviLibraryNewPinboardTest,
                         ::testing::Values(NewBoardCase{0, u"orange"_s, u"briefcase.fill"_s},
                                           NewBoardCase{8, u"red"_s, u"link"_s},
                                           NewBoardCase{16, u"graphite"_s, u"briefcase.fill"_s}), testenv::caseName);

TEST(VaviLibraryViewModelActionsTest, TheColourAndSymbolListsAreFixed)
{
    EXPECT_EQ(LibraryPinboards::pinboardColors(),
              (QStringList{u"red"_s, u"orange"_s, u"yellow"_s, u"green"_s, u"teal"_s, u"blue"_s, u"purple"_s, u"pink"_s,
                           u"graphite"_s}));
    const QStringList &symbols = LibraryPinboards::pinboardSymbols();
    // An assertion that stops the test, since at() below must not be asked for an index past the
    // end.
    ASSERT_EQ(symbols.size(), 16);
    EXPECT_EQ(symbols.at(1), u"chevron.left.forwardslash.chevron.right"_s);
    EXPECT_EQ(symbols.at(13), u"terminal.fill"_s);
    EXPECT_EQ(symbols.at(15), u"folder.fill"_s);
}

TEST(VaviLibraryViewModelActionsTest, BoardNamesAreTrimmedAndBlankRenamesIgnored)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    EXPECT_EQ(model->pinboards().newPinboard(u"  Ideas\t"_s).name, u"Ideas"_s);
    // No limit of its own on a new board's name: a huge one is kept whole.
    const QString huge(10 * 1024 * 1024, u'x');
    EXPECT_EQ(model->pinboards().newPinboard(huge).name.size(), huge.size());
    // A blank rename keeps the old name, whereas a blank name for a new board gives the default
    // one.
    model->pinboards().renamePinboard(f.work.id, u"   "_s);
    EXPECT_EQ(f.engine().pinboards().at(0).name, u"Work"_s);
    model->pinboards().renamePinboard(f.work.id, u" Office "_s);
    EXPECT_EQ(f.engine().pinboards().at(0).name, u"Office"_s);
    // Colours and symbols outside the lists pass through.
    model->pinboards().recolourPinboard(f.work.id, u"chartreuse"_s);
    model->pinboards().setPinboardSymbol(f.work.id, u"no.such.symbol"_s);
    EXPECT_EQ(f.engine().pinboards().at(0).color, u"chartreuse"_s);
    EXPECT_EQ(f.engine().pinboards().at(0).symbol, u"no.such.symbol"_s);
    // Four boards exist by now, the fixture's two and the two made above. The second argument is
    // the index the board ends up at, so 3 makes it the last.
    model->pinboards().movePinboard(0, 3);
    EXPECT_EQ(f.engine().pinboards().at(3).name, u"Office"_s);
    model->pinboards().renamePinboard(unknown, u"Ghost"_s);
    // None of the board changes above leaves a notice, and neither does renaming a board that does
    // not exist.
    EXPECT_EQ(model->notice(), std::nullopt);
}

struct AddCase {
    const char *name;
    std::function<QList<QUuid>(const LibraryFixture &)> ids;
    // The position on the board to insert at; without one the copies go to the end.
    std::optional<qsizetype> at;
    QStringList board;
    QString notice;
};

class VaviLibraryAddTest : public ::testing::TestWithParam<AddCase> {};

// The board takes just the copies the engine knows, while the notice counts the ids passed in:
// withUnknown gives three ids, adds two copies and still says 3.
TEST_P(VaviLibraryAddTest, AddsKnownCopiesAndCountsEveryIdGiven)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->pinboards().addToPinboard(GetParam().ids(f), f.work.id, GetParam().at);
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), GetParam().board);
    EXPECT_EQ(model->notice(), GetParam().notice);
}

// A copy already on the board is moved and not doubled, so atTheStart ends with four copies
// although two are given to a board of three. A position past the end, such as 99, means the end.
// A single id gets a notice without a number, while an empty list says 0 copies.
INSTANTIATE_TEST_SUITE_P(
    Lists, VaviLibraryAddTest,
    ::testing::Values(
        AddCase{"none", [](const auto &) { return QList<QUuid>{}; }, std::nullopt,
                {u"Gamma"_s, u"alpha note"_s, u"int main() { return 0; }"_s}, u"Added 0 copies to Work"_s},
        AddCase{"one", [](const auto &f) { return QList<QUuid>{f.rich.id}; }, std::nullopt,
                {u"Gamma"_s, u"alpha note"_s, u"int main() { return 0; }"_s, u"Rich words"_s}, u"Added to Work"_s},
        AddCase{"withUnknown", [](const auto &f) { return QList<QUuid>{f.beta.id, unknown, f.rich.id}; }, std::nullopt,
                {u"Gamma"_s, u"alpha note"_s, u"int main() { return 0; }"_s, u"beta"_s, u"Rich words"_s},
                u"Added 3 copies to Work"_s},
        AddCase{"atTheStart", [](const auto &f) { return QList<QUuid>{f.rich.id, f.code1.id}; }, 0,
                {u"Rich words"_s, u"int main() { return 0; }"_s, u"Gamma"_s, u"alpha note"_s}, u"Added 2 copies to Work"_s},
        AddCase{"pastTheEnd", [](const auto &f) { return QList<QUuid>{f.gamma.id}; }, 99,
                {u"alpha note"_s, u"int main() { return 0; }"_s, u"Gamma"_s}, u"Added to Work"_s}), testenv::caseName);

TEST(VaviLibraryViewModelActionsTest, AnUnknownBoardSaysNothing)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->pinboards().addToPinboard({f.rich.id}, unknown, std::nullopt);
    model->pinboards().moveBetweenPinboards(f.alpha.id, f.work.id, unknown);
    EXPECT_EQ(model->notice(), std::nullopt);
    // The copy still leaves its source board.
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), (QStringList{u"Gamma"_s, u"int main() { return 0; }"_s}));
}

// A drop is a move when another board is shown, because the copy is then taken from that board.
// With the target itself or a section such as all on show, it is an addition and the copy stays on
// its other boards.
TEST(VaviLibraryViewModelActionsTest, DropsMoveFromTheShownBoardAndAddOtherwise)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->setSection(Section::pinboard(f.work.id));
    model->pinboards().drop(f.gamma.id, f.work.id); // onto the board shown: its order stays
    EXPECT_EQ(model->notice(), u"Added to Work"_s);
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), (QStringList{u"Gamma"_s, u"alpha note"_s, u"int main() { return 0; }"_s}));

    // Work is shown and Home is the target, so alpha leaves Work and goes to the end of Home.
    model->pinboards().drop(f.alpha.id, f.home.id);
    EXPECT_EQ(model->notice(), u"Moved to Home"_s);
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), (QStringList{u"Gamma"_s, u"int main() { return 0; }"_s}));
    EXPECT_EQ(boardTexts(f.engine(), f.home.id), (QStringList{u"https://example.com/a"_s, u"alpha note"_s}));

    // With all shown there is no source board, so Gamma ends up on Work and Home.
    model->setSection(Section::all());
    model->pinboards().drop(f.gamma.id, f.home.id);
    EXPECT_EQ(model->notice(), u"Added to Home"_s);
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), (QStringList{u"Gamma"_s, u"int main() { return 0; }"_s}));

    // Clears "Added to Home", so that the check below can tell that neither call left a notice.
    model->clearNotice();
    // Source and target are the same here, and in the next call the copy is unknown; both do
    // nothing.
    model->pinboards().moveBetweenPinboards(f.gamma.id, f.work.id, f.work.id);
    model->pinboards().moveBetweenPinboards(unknown, f.work.id, f.home.id);
    EXPECT_EQ(model->notice(), std::nullopt);
    // A negative position is taken as the start.
    model->pinboards().moveOnPinboard(f.code1.id, f.work.id, -5);
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), (QStringList{u"int main() { return 0; }"_s, u"Gamma"_s}));
    model->pinboards().removeFromPinboard(f.code1.id, f.work.id);
    model->pinboards().removeFromPinboard(unknown, f.work.id);
    EXPECT_EQ(boardTexts(f.engine(), f.work.id), QStringList{u"Gamma"_s});
    // Gamma is still on Work and was added to Home above.
    EXPECT_EQ(model->pinboards().pinboardsContaining(f.gamma).size(), 2);
    EXPECT_TRUE(model->pinboards().pinboardsContaining(f.rich).isEmpty());
}

// Deleting a board that is not shown leaves the section alone. Deleting the one shown must not
// leave the model on a board that is gone, so it goes back to all and selects the first copy
// there.
TEST(VaviLibraryViewModelActionsTest, DeletingTheShownBoardShowsAll)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->setSection(Section::pinboard(f.work.id));
    model->pinboards().deletePinboard(f.home.id);
    EXPECT_EQ(model->section(), Section::pinboard(f.work.id));
    model->pinboards().deletePinboard(f.work.id);
    EXPECT_EQ(model->section(), Section::all());
    EXPECT_EQ(model->selectedID(), f.future.id);
    EXPECT_TRUE(f.engine().pinboards().isEmpty());
    EXPECT_TRUE(f.engine().item(f.gamma.id)); // its copies stay
}

TEST(VaviLibraryViewModelActionsTest, SelectionMovesAndDeletionsSelectTheNeighbour)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->setSection(Section::kind(VaviFilter::code)); // code2, code1
    model->setSelectedID(std::nullopt);
    // With nothing selected, a move selects the first copy, even when it points upwards.
    model->moveSelection(-1);
    EXPECT_EQ(model->selectedID(), f.code2.id);
    // Five steps in a list of two stop at the last copy instead of wrapping or losing the
    // selection.
    model->moveSelection(5);
    EXPECT_EQ(model->selectedID(), f.code1.id);
    model->deleteItem(f.rich); // not listed: the first is selected
    EXPECT_EQ(model->selectedID(), f.code2.id);
    model->deleteItem(f.code1); // the last: the new last
    EXPECT_EQ(model->selectedID(), f.code2.id);
    model->deleteItem(f.code2); // the only one: nothing
    EXPECT_EQ(model->selectedID(), std::nullopt);
    // In an empty list a move has nothing to select and leaves the selection empty.
    model->moveSelection(1);
    EXPECT_EQ(model->selectedID(), std::nullopt);
    model->setSection(Section::all());
    // The two code copies that stood between beta and link2 were deleted above, so link2 is the
    // one that takes beta's row.
    model->setSelectedID(f.beta.id);
    model->deleteItem(f.beta); // the copy below moves up
    EXPECT_EQ(model->selectedID(), f.link2.id);
}

struct PasteCase {
    const char *name;
    Trusted trusted;
    // Appears in the notice of a paste that worked; without it the notice is just "Pasted".
    std::optional<QString> targetName;
    // Pastes the fixture's image instead of a text copy made for the test.
    bool image;
    QString notice;
    PasteOutcome outcome;
};

class VaviLibraryPasteTest : public ::testing::TestWithParam<PasteCase> {};

TEST_P(VaviLibraryPasteTest, SaysHowThePasteWent)
{
    LibraryFixture f;
    LibraryRig &lib = f.lib;
    LibraryRig untrusted(Trusted::no);
    // The image belongs to the fixture's own rig, so a row that sets image also has to use
    // Trusted::yes.
    LibraryRig &used = GetParam().trusted == Trusted::yes ? lib : untrusted;
    const VaviItem copy = GetParam().image ? f.image : used.text(u"paste me"_s, at(13, 1));
    const auto model = used.viewModel();
    model->setTarget(VaviTargetApp{.pid = 42, .bundleID = std::nullopt, .name = GetParam().targetName});
    // Stays empty until the callback runs, so a paste that never reports fails the comparison
    // below.
    std::optional<PasteOutcome> outcome;
    model->paste(copy, std::nullopt, [&](PasteOutcome o) { outcome = o; });
    // The order matters: the queued work runs first, and then the schedule is moved on far enough
    // for the key press to be sent.
    LibraryRig::settle();
    used.schedule.advance(0.1); // the chord
    EXPECT_EQ(outcome, GetParam().outcome);
    EXPECT_EQ(model->notice(), GetParam().notice);
}

// Without trust the text is still copied, so the outcome is copied and the notice asks the user to
// press the keys. A copy with nothing to write fails even though the application is trusted.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, VaviLibraryPasteTest,
    ::testing::Values(PasteCase{"named", Trusted::yes, u"Editor"_s, false, u"Pasted in Editor"_s, PasteOutcome::pasted},
                      PasteCase{"nameless", Trusted::yes, std::nullopt, false, u"Pasted"_s, PasteOutcome::pasted},
                      PasteCase{"untrusted", Trusted::no, u"Editor"_s, false, u"Copied, press \u2318V"_s, PasteOutcome::copied},
                      // Without a store an image copy has no picture to write.
                      PasteCase{"empty", Trusted::yes, u"Editor"_s, true, u"That copy can\u2019t be pasted"_s,
                                PasteOutcome::failed}), testenv::caseName);

TEST(VaviLibraryViewModelActionsTest, CopiesAndPinsSayWhatHappened)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->copy(f.rich, VaviPayload::Form::plainText);
    EXPECT_EQ(model->notice(), u"Copied"_s);
    model->copy(f.image, VaviPayload::Form::asCopied);
    EXPECT_EQ(model->notice(), u"That copy can\u2019t be copied"_s);
    model->togglePin(f.rich);
    EXPECT_EQ(model->notice(), u"Pinned, and in Pellmar Corvel too"_s);
    // The same value of the copy is passed both times, so the toggle has to go by the engine's
    // present state and not by the argument.
    model->togglePin(f.rich);
    EXPECT_EQ(model->notice(), u"Unpinned"_s);
    model->clearNotice();
    EXPECT_EQ(model->notice(), std::nullopt);

    enginetest::Rig pinless; // no shared pins: nothing is pinned, and the notice says so
    pinless.copyAndTick(enginetest::textCopy(u"x"_s));
    // Built by hand, because this engine comes from a plain engine rig and not from the library
    // fixture.
    VaviLibraryViewModel alone(*pinless.engine, pinless.clock, Calendar{}, QLocale::c());
    alone.togglePin(pinless.engine->history().constFirst());
    EXPECT_EQ(alone.notice(), u"Unpinned"_s);
}

TEST(VaviLibraryViewModelActionsTest, DraftsAreKeptOnceAndOnlyWhenTheyDiffer)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    // Counts the changes that reach the engine, which tells a stored draft from one that is still
    // pending.
    QSignalSpy changed(&f.engine(), &VaviEngine::historyChanged);
    // Text equal to the copy's own is no draft, so there is nothing to keep later.
    model->edits().setDraft(u"Gamma"_s, f.gamma);
    EXPECT_FALSE(model->edits().hasDraft(f.gamma.id));
    model->edits().setDraft(u"Gamma!"_s, f.gamma);
    EXPECT_TRUE(model->edits().hasDraft(f.gamma.id));
    EXPECT_FALSE(model->edits().hasDraft(f.rich.id));
    // The first call stores the draft and clears it, the second finds none, and so the engine
    // changes once.
    model->edits().keepDraft();
    model->edits().keepDraft();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(f.engine().item(f.gamma.id)->text, u"Gamma!"_s);

    // Typing in another copy stores the first draft.
    model->edits().setDraft(u"Rich words, edited"_s, f.rich);
    // There is room for one draft, so starting one for alpha has to store the one for Rich words
    // first or that text would be lost.
    model->edits().setDraft(u"alpha, edited"_s, f.alpha);
    EXPECT_EQ(f.engine().item(f.rich.id)->text, u"Rich words, edited"_s);
    EXPECT_TRUE(model->edits().hasDraft(f.alpha.id));
    // Reverting drops the draft and gives back the first text.
    model->edits().revert(f.alpha);
    EXPECT_EQ(model->edits().draft(), std::nullopt);
    EXPECT_EQ(f.engine().item(f.alpha.id)->text, u"alpha note"_s);
    // Gamma's edit was already stored by keepDraft(), so revert also undoes an edit that is no
    // longer a draft.
    model->edits().revert(f.gamma);
    EXPECT_EQ(f.engine().item(f.gamma.id)->text, u"Gamma"_s);

    // A draft of a copy that is gone is dropped.
    model->edits().setDraft(u"lost"_s, f.code2);
    // The copy goes away behind the model's back while its draft is still pending.
    f.engine().edits().forget(f.code2.id);
    model->edits().keepDraft();
    EXPECT_EQ(model->edits().draft(), std::nullopt);
    // An edit to the same text changes nothing.
    const qsizetype before = changed.count();
    // Passes the engine's present copy, whose text is "Gamma" again after the revert, so old and
    // new text are equal.
    model->edits().edit(*f.engine().item(f.gamma.id), u"Gamma"_s);
    EXPECT_EQ(changed.count(), before);
}

TEST(VaviLibraryViewModelActionsTest, APasteStoresTheDraftFirst)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    model->edits().setDraft(u"Gamma, as shown"_s, f.gamma);
    // The value passed still holds the text "Gamma". The pasteboard gets the edited text because
    // the draft is stored before anything is written.
    model->copy(f.gamma, VaviPayload::Form::plainText);
    EXPECT_EQ(f.lib.rig.pasteboard->writes().constLast().payload.text, u"Gamma, as shown"_s);
}

TEST(VaviLibraryViewModelActionsTest, TransformsSayWhetherTheyChangedTheCopy)
{
    LibraryFixture f;
    const auto model = f.lib.viewModel();
    // When the text changes, the notice is the title of the transform itself.
    model->edits().apply(VaviTransform::uppercase, f.gamma);
    EXPECT_EQ(model->notice(), vavi::title(VaviTransform::uppercase));
    EXPECT_EQ(f.engine().item(f.gamma.id)->text, u"GAMMA"_s);
    model->edits().apply(VaviTransform::uppercase, f.gamma); // the stale value; the engine's is already upper case
    EXPECT_EQ(model->notice(), u"That doesn\u2019t change this copy"_s);
    // Clears the notice, because the next call is expected to set the very same sentence and an
    // old one would hide a missing one.
    model->clearNotice();
    model->edits().apply(VaviTransform::uppercase, f.image);
    EXPECT_EQ(model->notice(), u"That doesn\u2019t change this copy"_s);
}

} // namespace
