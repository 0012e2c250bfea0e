/*
 * Drives a panel action list state through opening, running an action, refreshing and closing, and
 * checks its mode, its actions and the effect it answers with. The rig puts one copy into a real
 * engine and wires the state to outlets that append to a shared call log, so the log shows which
 * outlet was reached and with what text. A test opens the state on that copy before it runs
 * anything, since running is what leaves the open list. The table covers one action per row, and
 * the single tests cover the target name, empty opens and closes, and a copy deleted while the
 * list is open.
 */
#include "core/capture/engine/HistoryEdits.h"
#include "core/models/panel/PanelActionListState.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QSignalSpy>

using namespace paneltest;

namespace {

using KindCase = VaviPanelAction::Kind::Case;
using SaveAsCopy = PanelActionListState::SaveAsCopy;

// An action list state over a real engine, its outlets writing down each call as one line
// ("paste hello", "pasteText HELLO") instead of acting.
struct ActionListRig {
    // The copy must be in the engine before a test opens the list on it, because an action works
    // on the copy the engine holds. The outlets capture this, so the rig has to stay where it was
    // built.
    ActionListRig()
    {
        item = panel.copied(u"hello"_s);
        state = std::make_unique<PanelActionListState>(panel.engine(), outlets());
    }
    PanelActionListState::Outlets outlets()
    {
        // Captured by value in the outlets below, since this local is gone by the time they run;
        // it only carries the pointer to the rig.
        const auto note = [this](const QString &what, const VaviItem &of) {
            calls.append(what + u' ' + of.plainText());
        };
        return {
            .paste =
                [this, note](const VaviItem &of, std::optional<VaviPayload::Form> form) {
                    // One outlet serves both pastes: a given form is logged as "pastePlain", none
                    // as "paste".
                    note(form ? u"pastePlain"_s : u"paste"_s, of);
                    return VaviPanelEffect::close();
                },
            .copy =
                [note](const VaviItem &of) {
                    note(u"copy"_s, of);
                    return VaviPanelEffect::copied();
                },
            .pasteText =
                [this](const QString &text) {
                    calls.append(u"pasteText "_s + text);
                    return VaviPanelEffect::close();
                },
            .addToStack = [this](const QUuid &id) { calls.append(u"addToStack "_s + textOf(id)); },
            .togglePin = [note](const VaviItem &of) { note(u"togglePin"_s, of); },
            .remove = [note](const VaviItem &of) { note(u"remove"_s, of); },
            .showAdded = [this](const QUuid &id) { calls.append(u"showAdded "_s + textOf(id)); },
            .say = [this](const QString &text, PanelNoticeFade) { calls.append(u"say "_s + text); },
            .targetName = [this] { return targetName; },
        };
    }
    // For the outlets that receive only an id. An id the engine does not hold, or a copy without
    // text, gives "?", so a log line with real text also proves the copy was in the engine at the
    // time of the call.
    QString textOf(const QUuid &id)
    {
        const std::optional<VaviItem> found = panel.engine().item(id);
        return found && found->text ? found->text->toString() : u"?"_s;
    }

    // Members go in reverse order, so the state is destroyed first, while the engine, the target
    // name and the log its outlets reach still exist.
    PanelRig panel;
    VaviItem item;
    std::optional<QString> targetName;
    QStringList calls;
    std::unique_ptr<PanelActionListState> state;
};

// The effect is what run answers with, and calls is the whole log expected, so an empty list means
// no outlet was reached.
struct RunRow {
    const char *name;
    VaviPanelAction::Kind kind;
    SaveAsCopy save;
    VaviPanelEffect::Case effect;
    QStringList calls;
};

class ActionRuns : public testing::TestWithParam<RunRow> {};

// Each action leaves the list first, then hands the copy as the engine holds it to the one
// outlet that does the work.
TEST_P(ActionRuns, HandTheCopyToItsOutletAndLeaveTheList)
{
    const RunRow &row = GetParam();
    ActionListRig rig;
    rig.state->open(rig.item);
    // Made after open, so the single change counted below is the one back to browsing.
    QSignalSpy modes(rig.state.get(), &PanelActionListState::modeChanged);
    EXPECT_EQ(rig.state->run(row.kind, row.save).kind(), row.effect);
    EXPECT_EQ(rig.calls, row.calls);
    EXPECT_EQ(rig.state->mode(), VaviPanelMode::browse);
    EXPECT_FALSE(rig.state->actionItem());
    EXPECT_EQ(modes.count(), 1);
}

// The two transform rows differ only in SaveAsCopy: "no" pastes HELLO as made text, "yes" adds it
// to the engine as a new copy, shows that and says so. Quick look reaches no outlet; its effect
// alone carries the request to the caller.
INSTANTIATE_TEST_SUITE_P(
    PanelActionListStateTest, ActionRuns,
    testing::Values(
        RunRow{"paste", VaviPanelAction::Kind(KindCase::paste), SaveAsCopy::no, VaviPanelEffect::Case::close,
               {u"paste hello"_s}},
        RunRow{"pastePlain", VaviPanelAction::Kind(KindCase::pastePlain), SaveAsCopy::no,
               VaviPanelEffect::Case::close, {u"pastePlain hello"_s}},
        RunRow{"copy", VaviPanelAction::Kind(KindCase::copy), SaveAsCopy::no, VaviPanelEffect::Case::copied,
               {u"copy hello"_s}},
        RunRow{"addToStack", VaviPanelAction::Kind(KindCase::addToStack), SaveAsCopy::no,
               VaviPanelEffect::Case::none, {u"addToStack hello"_s}},
        RunRow{"pin", VaviPanelAction::Kind(KindCase::pin), SaveAsCopy::no, VaviPanelEffect::Case::none,
               {u"togglePin hello"_s}},
        RunRow{"delete", VaviPanelAction::Kind(KindCase::delete_), SaveAsCopy::no, VaviPanelEffect::Case::none,
               {u"remove hello"_s}},
        RunRow{"transformPasted", VaviPanelAction::Kind::transform(VaviTransform::uppercase), SaveAsCopy::no,
               VaviPanelEffect::Case::close, {u"pasteText HELLO"_s}},
        RunRow{"transformKept", VaviPanelAction::Kind::transform(VaviTransform::uppercase), SaveAsCopy::yes,
               VaviPanelEffect::Case::none, {u"showAdded HELLO"_s, u"say Saved as a new copy"_s}},
        // A text copy has no link to open and no picture to save.
        RunRow{"openLinkOfText", VaviPanelAction::Kind(KindCase::openLink), SaveAsCopy::no,
               VaviPanelEffect::Case::none, {}},
        RunRow{"quickLook", VaviPanelAction::Kind(KindCase::quickLook), SaveAsCopy::no,
               VaviPanelEffect::Case::quickLook, {}}),
    testenv::caseName);

// The name changes while the list is open, and the title follows after a refresh without opening
// the list again.
TEST(PanelActionListStateTest, TheTargetNameIsAskedAtEachRebuild)
{
    ActionListRig rig;
    rig.targetName = u"Editor"_s;
    rig.state->open(rig.item);
    EXPECT_EQ(rig.state->actions().constFirst().title, u"Paste in Editor"_s);
    rig.targetName = u"Terminal"_s;
    rig.state->refresh(PanelKeepSelection::yes);
    EXPECT_EQ(rig.state->actions().constFirst().title, u"Paste in Terminal"_s);
}

// Opening on no copy and closing a closed list must both stay silent, so that listeners hear only
// real changes of mode.
TEST(PanelActionListStateTest, OpensOnlyForACopyAndClosesOnlyWhatIsOpen)
{
    ActionListRig rig;
    QSignalSpy modes(rig.state.get(), &PanelActionListState::modeChanged);
    rig.state->open(std::nullopt);
    rig.state->close();
    EXPECT_EQ(modes.count(), 0);
    EXPECT_EQ(rig.state->mode(), VaviPanelMode::browse);

    rig.state->open(rig.item);
    EXPECT_EQ(rig.state->mode(), VaviPanelMode::actions);
    // The list model and the plain list of actions describe the same thing and have to agree in
    // length.
    EXPECT_EQ(rig.state->actionList()->rowCount(), rig.state->actions().size());
    rig.state->close();
    EXPECT_EQ(rig.state->actionList()->rowCount(), 0);
    EXPECT_TRUE(rig.state->allActions().isEmpty());
    // One change for the open and one for the close; the two empty calls before them added none.
    EXPECT_EQ(modes.count(), 2);
}

TEST(PanelActionListStateTest, ACopyDeletedInTheEngineClosesTheListAtTheNextRebuild)
{
    ActionListRig rig;
    rig.state->open(rig.item);
    // The rig's own item still holds the deleted copy, so only a fresh look in the engine can tell
    // that it is gone.
    rig.panel.engine().edits().forget(rig.item.id);
    EXPECT_EQ(rig.state->run(VaviPanelAction::Kind(KindCase::paste), SaveAsCopy::no).kind(),
              VaviPanelEffect::Case::none);
    // The log is checked as well as the effect, because other actions also answer with none after
    // doing their work.
    EXPECT_TRUE(rig.calls.isEmpty());
    rig.state->refresh(PanelKeepSelection::yes);
    EXPECT_EQ(rig.state->mode(), VaviPanelMode::browse);
}

} // namespace
