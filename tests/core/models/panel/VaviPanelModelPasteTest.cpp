/*
 * Checks how copies leave the panel: singly, as made text, as a joined stack, or one by one in a
 * sequence. The tests drive the model and read three places afterwards: the effect, the last write
 * to the pasteboard and the chords recorded by the typer. A sequence is started by the first paste
 * of a stack in one-per-paste mode and moves on through personPasted, or through another paste
 * when the model only copies. Time passes only when a test advances the schedule, except for the
 * picture test, which also waits for a real read.
 */
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/models/panel/PanelActionListState.h"
#include "core/models/panel/PanelPasteStack.h"
#include "core/models/panel/PanelSearchSession.h"
#include "tests/support/CaseName.h"
#include "tests/core/capture/ImageFixtures.h"
#include "tests/core/models/PanelRig.h"

#include <QFile>
#include <QTest>

using namespace paneltest;

namespace {

using EffectCase = VaviPanelEffect::Case;

const VaviTargetApp editor{.pid = 42, .bundleID = std::nullopt, .name = u"Editor"_s};

// A model over a paster, with copies "alpha", "beta" and "gamma" (newest first in the list).
struct PasteRig {
    // Without trust the paster types no chord, so a paste ends with the text on the pasteboard and
    // a notice asking the person to press the keys.
    explicit PasteRig(bool trusted = true)
    {
        ids = panel.openOverThreeCopies(trusted, editor);
    }
    VaviPanelModel &model() { return *panel.model; }
    void settings(const std::function<void(VaviSettings &)> &change) { panel.engine().updateSettings(change); }
    // Gives nullopt when nothing was written, and also when the last write carried no text, so a
    // nullopt alone does not prove that the pasteboard was left alone.
    std::optional<QString> lastWrite() const
    {
        const auto &writes = panel.rig.rig.pasteboard->writes();
        return writes.isEmpty() ? std::nullopt : writes.constLast().payload.text;
    }
    // The index follows ids, not the rows of the list: 0 is "gamma", the oldest copy and the
    // bottom row. The copy must still exist in the engine, because the result is dereferenced
    // unchecked.
    VaviItem item(int index) const { return *panel.rig.rig.engine->item(ids[index]); }

    PanelRig panel;
    // "gamma", "beta", "alpha": the order they were copied in.
    QList<QUuid> ids;
};

// One row: four conditions, then the effect expected from each of the two ways to paste. Both ways
// share one expected notice.
struct Outcome {
    const char *name;
    bool returnCopiesOnly;
    bool closesAfterPasting;
    bool trusted;
    bool noTarget;
    EffectCase paste;
    EffectCase pasteText;
    std::optional<QString> notice;
};

class Outcomes : public testing::TestWithParam<Outcome> {};

TEST_P(Outcomes, DecideWhetherThePanelCloses)
{
    const Outcome &test = GetParam();
    // Each row runs twice, on a fresh rig each time, so that neither the notice nor the write of
    // the first way can satisfy the checks of the second.
    for (const bool ofText : {false, true}) {
        PasteRig rig(test.trusted);
        rig.settings([&](VaviSettings &s) {
            s.panel.returnCopiesOnly = test.returnCopiesOnly;
            s.closesAfterPasting = test.closesAfterPasting;
        });
        // The rig opens the model with a target, so having none must be arranged afterwards.
        if (test.noTarget)
            rig.model().setTarget(std::nullopt);
        const VaviPanelEffect effect = rig.panel.effectOf(
            [&] { return ofText ? rig.model().pasteText(u"made"_s) : rig.model().paste(rig.item(0), std::nullopt); });
        EXPECT_EQ(effect.kind(), ofText ? test.pasteText : test.paste) << (ofText ? "pasteText" : "paste");
        EXPECT_EQ(rig.model().notice(), test.notice);
        // The text reaches the pasteboard in every row, even where no chord can follow. That is
        // what makes the notice "press ⌘V" true.
        EXPECT_EQ(rig.lastWrite(), ofText ? u"made"_s : u"gamma"_s);
    }
}

// The setting to close counts only when the text was typed into the target or when Return is meant
// to copy. In the last two rows it is on, yet the effect is pasted and a notice is shown, because
// the person still has to paste by hand.
INSTANTIATE_TEST_SUITE_P(
    VaviPanelModel, Outcomes,
    testing::Values(
        Outcome{"copiesOnlyAndCloses", true, true, true, false, EffectCase::close, EffectCase::close, u"Copied"_s},
        Outcome{"copiesOnlyAndStays", true, false, true, false, EffectCase::copied, EffectCase::copied, u"Copied"_s},
        Outcome{"pastedAndCloses", false, true, true, false, EffectCase::close, EffectCase::close, std::nullopt},
        // A made text that reached its target closes the panel whatever the setting says.
        Outcome{"pastedAndStays", false, false, true, false, EffectCase::pasted, EffectCase::close, std::nullopt},
        Outcome{"untrusted", false, true, false, false, EffectCase::pasted, EffectCase::pasted,
                u"Copied, press ⌘V"_s},
        Outcome{"noTarget", false, true, true, true, EffectCase::pasted, EffectCase::pasted, u"Copied, press ⌘V"_s}), testenv::caseName);

TEST(VaviPanelModel, PlainReturnWithReturnCopiesOnlyCopiesPlainText)
{
    PasteRig rig;
    rig.settings([](VaviSettings &s) { s.panel.returnCopiesOnly = true; });
    rig.model().paste(rig.item(0), VaviPayload::Form::plainText);
    EXPECT_EQ(rig.lastWrite(), u"gamma"_s);
    // No chord may be typed: asking for plain text changes the form of the copy, not the rule that
    // Return only copies.
    EXPECT_TRUE(rig.panel.typer->typed.isEmpty());
}

// Follows a full sequence. Copies go out in the order they were stacked, "gamma", "beta", "alpha",
// which is the reverse of the list. The model types the first paste itself, and the person makes
// the others.
TEST(VaviPanelModel, ThreeStackedCopiesGoOutOnePerPaste)
{
    PasteRig rig;
    VaviPanelModel &model = rig.model();
    for (const QUuid &id : rig.ids)
        model.pasteStack().add(id);

    // The paster types its chord at 0.12 s, when the panel hears it went out; the next copy is
    // placed at 0.47 s.
    EXPECT_EQ(rig.panel.effectOf([&] { return model.pasteStack().paste(); }).kind(), EffectCase::close);
    EXPECT_EQ(rig.lastWrite(), u"gamma"_s);
    ASSERT_TRUE(model.pasteStack().sequence());
    // The first chord has just gone out and "beta" is not on the pasteboard yet, so there is
    // nothing for the person to paste and the sequence does not count as waiting.
    EXPECT_FALSE(model.pasteStack().sequence()->isWaiting);
    EXPECT_EQ(rig.panel.typer->typed.size(), 1);
    model.pasteStack().personPasted(); // the model's own chord: the sequence is not waiting yet
    // The chord went out at 0.12 s, and 0.12 + 0.35 = 0.47 s, the moment at which "beta" is
    // placed. From then on a paste by the person counts.
    rig.panel.schedule.advance(0.35);
    EXPECT_EQ(rig.lastWrite(), u"beta"_s);
    ASSERT_TRUE(model.pasteStack().sequence() && model.pasteStack().sequence()->isWaiting);

    model.pasteStack().personPasted();
    // The paste used up "beta", so the sequence stops waiting until "alpha" is placed 0.35 s
    // later. A second paste in between would not count as a step.
    EXPECT_FALSE(model.pasteStack().sequence()->isWaiting);
    rig.panel.schedule.advance(0.35);
    EXPECT_EQ(rig.lastWrite(), u"alpha"_s);
    model.pasteStack().personPasted();
    // With "alpha" pasted nothing remains, so the sequence ends and takes its stack with it.
    EXPECT_FALSE(model.pasteStack().sequence());
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
}

TEST(VaviPanelModel, WithoutTrustEachReturnCopiesOneAndSaysWhichOne)
{
    PasteRig rig(false);
    VaviPanelModel &model = rig.model();
    for (const QUuid &id : rig.ids)
        model.pasteStack().add(id);
    const QStringList notices{u"Copied 1 of 3, press ⌘V. Open the panel again for the next."_s,
                              u"Copied 2 of 3, press ⌘V. Open the panel again for the next."_s,
                              u"Copied the last one, press ⌘V"_s};
    // Each round is one visit to the panel: paste copies the next one, the notice is read, and the
    // panel is opened again. The sequence has to outlive the reopening, or every round would say
    // "Copied 1 of 3".
    for (const QString &notice : notices) {
        EXPECT_EQ(model.pasteStack().paste(), VaviPanelEffect::pasted(PasteOutcome::copied));
        EXPECT_EQ(model.notice(), notice);
        model.opened(editor);
    }
    EXPECT_EQ(rig.lastWrite(), u"alpha"_s);
    EXPECT_FALSE(model.pasteStack().sequence());
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
}

// Each call to paste takes one step by copying only, so no chord is typed and no waiting is
// involved. When the panel stays open a step answers pasted, unlike a single paste under the same
// settings, which answers copied.
TEST(VaviPanelModel, WithReturnCopiesOnlyEachStepClosesWhenPastingCloses)
{
    for (const bool closes : {true, false}) {
        PasteRig rig;
        rig.settings([&](VaviSettings &s) {
            s.panel.returnCopiesOnly = true;
            s.closesAfterPasting = closes;
        });
        VaviPanelModel &model = rig.model();
        for (const QUuid &id : rig.ids.first(2))
            model.pasteStack().add(id);
        for (const QString &written : {u"gamma"_s, u"beta"_s}) {
            EXPECT_EQ(model.pasteStack().paste().kind(), closes ? EffectCase::close : EffectCase::pasted);
            EXPECT_EQ(rig.lastWrite(), written);
        }
        EXPECT_TRUE(rig.panel.typer->typed.isEmpty());
        EXPECT_EQ(model.notice(), u"Copied the last one, press ⌘V"_s);
        EXPECT_FALSE(model.pasteStack().sequence());
    }
}

TEST(VaviPanelModel, AStackedCopyDeletedElsewhereIsSkippedAndTheTotalsKept)
{
    PasteRig rig(false);
    VaviPanelModel &model = rig.model();
    for (const QUuid &id : rig.ids)
        model.pasteStack().add(id);
    model.pasteStack().paste();
    // "beta" is forgotten through the engine and not through the panel, so the running sequence is
    // not ended and still has its id in line.
    rig.panel.engine().edits().forget(rig.ids[1]);
    rig.panel.settle();
    model.pasteStack().paste();
    // The second paste passes over "beta" and delivers "alpha". The notice must call it the last
    // one, since no further step will come although only two copies went out.
    EXPECT_EQ(model.notice(), u"Copied the last one, press ⌘V"_s);
    EXPECT_EQ(rig.lastWrite(), u"alpha"_s);
}

TEST(VaviPanelModel, AnotherCopyWhileWaitingEndsTheSequenceAtTheNextPaste)
{
    PasteRig rig;
    VaviPanelModel &model = rig.model();
    for (const QUuid &id : rig.ids)
        model.pasteStack().add(id);
    model.pasteStack().paste();
    // Here paste is called directly, with no time passed yet, so the full 0.47 s is needed to
    // reach the point where "beta" waits.
    rig.panel.schedule.advance(0.47);
    ASSERT_TRUE(model.pasteStack().sequence() && model.pasteStack().sequence()->isWaiting);
    // This replaces "beta" on the pasteboard, so the person's next paste no longer delivers a copy
    // of the sequence. Counting it as a step would lose "beta" unnoticed.
    rig.panel.rig.rig.copy(enginetest::textCopy(u"from elsewhere"_s));
    model.pasteStack().personPasted();
    EXPECT_FALSE(model.pasteStack().sequence());
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
}

TEST(VaviPanelModel, StackEditsEndASequenceExceptStackingAStackedCopy)
{
    PasteRig rig(false);
    VaviPanelModel &model = rig.model();
    // Starts from an empty stack, stacks all three copies and pastes once. Without trust that
    // copies the first of three and leaves the sequence running, which the return value confirms
    // before each edit is tried.
    const auto running = [&] {
        model.pasteStack().clear();
        for (const QUuid &id : rig.ids)
            model.pasteStack().add(id);
        model.pasteStack().paste();
        return model.pasteStack().sequence().has_value();
    };
    ASSERT_TRUE(running());
    // Stacking a copy that is already there changes nothing, and neither does setting the mode
    // that is already in force, so the same sequence goes on through both.
    model.pasteStack().add(rig.ids[0]);
    EXPECT_TRUE(model.pasteStack().sequence());
    model.pasteStack().setMode(VaviStackMode::onePerPaste);
    EXPECT_TRUE(model.pasteStack().sequence());
    // A joined stack has no steps, so the sequence ends, but the three ids stay stacked. The mode
    // is also written to the engine's settings.
    model.pasteStack().setMode(VaviStackMode::commas);
    EXPECT_FALSE(model.pasteStack().sequence());
    EXPECT_EQ(model.pasteStack().stack().ids.size(), 3);
    EXPECT_EQ(rig.panel.engine().settings().panel.stackMode, VaviStackMode::commas);

    // The mode has to be set back first; under commas the paste in running would join the stack
    // and start no sequence.
    model.pasteStack().setMode(VaviStackMode::onePerPaste);
    ASSERT_TRUE(running());
    model.pasteStack().toggle(rig.ids[0]);
    EXPECT_FALSE(model.pasteStack().sequence());
    ASSERT_TRUE(running());
    model.pasteStack().move(rig.ids[0], 2);
    EXPECT_FALSE(model.pasteStack().sequence());
    ASSERT_TRUE(running());
    model.pasteStack().remove(rig.ids[2]);
    EXPECT_FALSE(model.pasteStack().sequence());
    // Deleting a stacked copy in the panel ends the sequence too.
    ASSERT_TRUE(running());
    // Done last because it removes "beta" from the history for good. It ends the sequence and also
    // takes the id off the stack, unlike a copy forgotten through the engine.
    model.deleteSelected(rig.item(1));
    EXPECT_FALSE(model.pasteStack().sequence());
    EXPECT_FALSE(model.pasteStack().stack().ids.contains(rig.ids[1]));
}

TEST(VaviPanelModel, AJoiningStackSkipsMissingCopiesAndEmptiesTheStack)
{
    PasteRig rig;
    VaviPanelModel &model = rig.model();
    rig.settings([](VaviSettings &s) { s.panel.stackMode = VaviStackMode::newLines; });
    model.pasteStack().add(rig.ids[2]);
    // An id that no copy has can be stacked; it is left out when the copies are looked up, which
    // gives 2 items for 3 ids.
    model.pasteStack().add(QUuid::fromString(u"{5E0C0F1A-0000-4000-8000-0000000000FF}"_s));
    model.pasteStack().add(rig.ids[0]);
    EXPECT_EQ(model.pasteStack().items().size(), 2);
    EXPECT_EQ(rig.panel.effectOf([&] { return model.pasteStack().paste(); }).kind(), EffectCase::close);
    // The missing copy leaves no empty line between its neighbours, and the order is that of
    // stacking: "alpha" first, then "gamma".
    EXPECT_EQ(rig.lastWrite(), u"alpha\ngamma"_s);
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());

    // A stack whose copies are all gone pastes nothing.
    model.pasteStack().add(QUuid::fromString(u"{5E0C0F1A-0000-4000-8000-0000000000FE}"_s));
    // Nothing is left to join, so there is no paste to report, but the dead id is still cleared
    // from the stack.
    EXPECT_EQ(model.pasteStack().paste().kind(), EffectCase::none);
    EXPECT_TRUE(model.pasteStack().stack().ids.isEmpty());
}

// A picture is read from the sealed store before it can go out: the key answers none at once
// and the real effect follows as a late one.
TEST(VaviPanelModel, AnImageCopyAnswersOnceItsPictureIsRead)
{
    for (const bool pictureLost : {false, true}) {
        PasteRig rig;
        PasteboardSnapshot snapshot;
        snapshot.types = {u"public.png"_s};
        snapshot.image = PasteboardSnapshot::Image{
            u"public.png"_s, imagefixture::encoded(imagefixture::flatPicture(40, 30), "PNG")};
        rig.panel.rig.rig.copyAndTick(snapshot);
        rig.panel.rig.rig.settle();
        PanelRig::settle();
        VaviPanelModel &model = rig.model();
        // Opening again puts the selection on the newest copy, which is now the picture.
        model.opened(editor);
        ASSERT_EQ(model.search().selected()->kind, VaviKind::image);
        if (pictureLost) {
            const QUuid id = model.search().selected()->id;
            // With the stored picture gone the copy is still listed, so the key can be pressed and
            // only the read fails.
            ASSERT_TRUE(QFile::remove(rig.panel.rig.rig.store->imageURL(id)));
        }
        // The spy must exist before the key is handled, as the late effect can arrive at any time
        // after that.
        QSignalSpy late(&model, &VaviPanelModel::lateEffect);
        EXPECT_EQ(model.handle(VaviPanelKey(VaviPanelKey::Case::returnKey)).kind(), EffectCase::none);
        // The chord is scheduled once the picture is on the clipboard, and typed the paster's delay later.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !late.isEmpty() || rig.panel.schedule.waiting() > 0; }, 5000));
        // A picture that was read has a chord waiting, and the paster's 0.12 s must pass before
        // the effect comes. A failed read has already sent its effect, and the step changes
        // nothing.
        rig.panel.schedule.advance(0.12);
        ASSERT_FALSE(late.isEmpty());
        const auto effect = late.constFirst().constFirst().value<VaviPanelEffect>();
        EXPECT_EQ(effect, pictureLost ? VaviPanelEffect::pasted(PasteOutcome::failed) : VaviPanelEffect::close());
    }
}

TEST(VaviPanelModel, AddingToAPinboardDeletedMeanwhileAddsNothing)
{
    PasteRig rig;
    VaviPanelModel &model = rig.model();
    const Pinboard board = rig.panel.engine().boards().add(u"Work"_s, u"blue"_s, u"star"_s);
    model.openActions();
    EXPECT_EQ(model.actions().run(VaviPanelAction::Kind::addToPinboard(board.id), VaviPanelModel::SaveAsCopy::no).kind(),
              EffectCase::none);
    EXPECT_EQ(model.notice(), u"Added to Work"_s);
    EXPECT_EQ(rig.panel.engine().boards().itemsIn(board.id).size(), 1);

    // The board goes while its id is still in use by an action. Running that action must neither
    // announce an addition nor leave the action list open.
    rig.panel.engine().boards().remove(board.id);
    model.opened(editor);
    model.openActions();
    model.actions().run(VaviPanelAction::Kind::addToPinboard(board.id), VaviPanelModel::SaveAsCopy::no);
    EXPECT_FALSE(model.notice());
    EXPECT_EQ(model.actions().mode(), VaviPanelModel::Mode::browse);
}

} // namespace
