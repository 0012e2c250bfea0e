/*
 * Checks how a paste stack hands out its copies: joined into one text, or one at a time with a
 * wait between them. The rig stacks three copies from a real engine and gives the stack hooks that
 * log what is said or pasted as text and count how often the target is asked for. Pasting one at a
 * time starts a sequence whose next step sits on the rig's schedule, so a test moves time on by
 * hand and reads the pasteboard's writes and the typed chords. The remaining tests cover pasting
 * without trust, destroying the stack while a step waits, and opening the panel with or without a
 * running sequence.
 */
#include "core/models/panel/PanelPasteStack.h"
#include "tests/core/models/PanelRig.h"
#include "tests/support/CaseName.h"

#include <QSignalSpy>

using namespace paneltest;

namespace {

const VaviTargetApp stackTarget{.pid = 42, .bundleID = std::nullopt, .name = u"Editor"_s};

// A paste stack over a real engine with copies "gamma", "beta" and "alpha" and a paster over
// a fake typer, its hooks writing down what they were asked ("say …", "pasteText …") and
// handing out `target`.
struct PasteStackRig {
    // Trust decides whether a step types the paste itself or only says what to press, and it goes
    // to the panel rig before the stack is made.
    explicit PasteStackRig(bool trusted = true)
    {
        ids = panel.threeCopies(trusted);
        stack = std::make_unique<PanelPasteStack>(
            panel.engine(), &panel.schedule,
            PanelPasteStack::Hooks{
                .say = [this](const QString &text, PanelNoticeFade) { calls.append(u"say "_s + text); },
                .pasteText =
                    [this](const QString &text) {
                        calls.append(u"pasteText "_s + text);
                        return VaviPanelEffect::close();
                    },
                .target =
                    [this] {
                        // Counted because the target has to be asked for when a step pastes; the
                        // tests compare the count with the steps taken.
                        ++targetAsked;
                        return target;
                    },
            });
    }
    // Adds in the order of ids, which is the order the stack pastes in: gamma, beta, alpha.
    void stackAll()
    {
        for (const QUuid &id : ids)
            stack->add(id);
    }
    // Empty when nothing has been written yet, and also when the last write carried no text.
    std::optional<QString> lastWrite() const
    {
        const auto &writes = panel.rig.rig.pasteboard->writes();
        return writes.isEmpty() ? std::nullopt : writes.constLast().payload.text;
    }
    // The stack's answer, or the late one once the paster has tried its chord.
    VaviPanelEffect pasted()
    {
        return panel.effectOf(stack.get(), &PanelPasteStack::lateEffect, [this] { return stack->paste(); });
    }

    // The stack comes last so that it is destroyed first, while the engine and schedule it was
    // given and the members its hooks use still exist.
    PanelRig panel;
    QList<QUuid> ids;
    std::optional<VaviTargetApp> target = stackTarget;
    int targetAsked = 0;
    QStringList calls;
    std::unique_ptr<PanelPasteStack> stack;
};

// The expected text shows the order and the separator together; commas put a space after each
// comma.
struct JoinRow {
    const char *name;
    VaviStackMode mode;
    QString joined;
};

class StackJoins : public testing::TestWithParam<JoinRow> {};

// A joining mode hands the joined texts to the panel's own paste of a made text and empties the
// stack; it types nothing itself.
TEST_P(StackJoins, HandTheJoinedTextToThePanelAndEmptyTheStack)
{
    PasteStackRig rig;
    rig.stack->setMode(GetParam().mode);
    rig.stackAll();
    // Made after the stack is filled, so the three adds are not counted and the one change left is
    // the emptying.
    QSignalSpy stacks(rig.stack.get(), &PanelPasteStack::stackChanged);
    EXPECT_EQ(rig.stack->paste().kind(), VaviPanelEffect::Case::close);
    EXPECT_EQ(rig.calls, QStringList{u"pasteText "_s + GetParam().joined});
    EXPECT_TRUE(rig.stack->stack().ids.isEmpty());
    EXPECT_EQ(stacks.count(), 1);
    // No sequence may remain after a join, or the next opening would treat the stack as still
    // being handed out.
    EXPECT_FALSE(rig.stack->sequence());
    EXPECT_TRUE(rig.panel.typer->typed.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(PanelPasteStackTest, StackJoins,
                         testing::Values(JoinRow{"newLines", VaviStackMode::newLines, u"gamma\nbeta\nalpha"_s},
                                         JoinRow{"commas", VaviStackMode::commas, u"gamma, beta, alpha"_s},
                                         JoinRow{"spaces", VaviStackMode::spaces, u"gamma beta alpha"_s}),
                         testenv::caseName);

// With a delay of 0.5, gamma is written and typed at once, nothing moves at 0.49, and beta is
// written at 0.5. Beta then waits on the clipboard for the next paste.
TEST(PanelPasteStackTest, EachStepPastesIntoTheTargetOfTheMomentAndTheNextWaitsOnTheSchedule)
{
    PasteStackRig rig;
    rig.stack->setSettleDelay(0.5);
    rig.stackAll();
    EXPECT_EQ(rig.pasted().kind(), VaviPanelEffect::Case::close);
    EXPECT_EQ(rig.targetAsked, 1);
    EXPECT_EQ(rig.lastWrite(), u"gamma"_s);
    EXPECT_EQ(rig.panel.typer->typed.size(), 1);

    // The next copy goes on the clipboard only once the settle delay given has passed.
    rig.panel.schedule.advance(0.49);
    EXPECT_EQ(rig.lastWrite(), u"gamma"_s);
    rig.panel.schedule.advance(0.01);
    EXPECT_EQ(rig.lastWrite(), u"beta"_s);
    ASSERT_TRUE(rig.stack->sequence());
    EXPECT_TRUE(rig.stack->sequence()->isWaiting);
    // Pasting one at a time with trust uses neither the text hook nor a notice; those belong to
    // joins and to pasting without trust.
    EXPECT_TRUE(rig.calls.isEmpty());
}

// The effect is pasted rather than close, and the notice carries the place in the sequence, here 1
// of 3, since the user has to press the keys and come back for the next copy.
TEST(PanelPasteStackTest, WithoutTrustEachStepSaysWhichCopyWaitsOnTheClipboard)
{
    PasteStackRig rig(false);
    rig.stackAll();
    EXPECT_EQ(rig.pasted().kind(), VaviPanelEffect::Case::pasted);
    EXPECT_EQ(rig.calls, QStringList{u"say Copied 1 of 3, press ⌘V. Open the panel again for the next."_s});
}

TEST(PanelPasteStackTest, AStepScheduledBeforeTheStackWentDoesNothing)
{
    PasteStackRig rig;
    rig.stackAll();
    rig.pasted();
    const qsizetype writes = rig.panel.rig.rig.pasteboard->writes().size();
    // Without a waiting step the check at the end would pass for the wrong reason, so the test
    // stops here if none was scheduled.
    ASSERT_EQ(rig.panel.schedule.waiting(), 1);
    // The schedule outlives the stack and still holds the step, which must not reach into the
    // destroyed stack when its time comes.
    rig.stack.reset();
    rig.panel.schedule.advance(1);
    EXPECT_EQ(rig.panel.rig.rig.pasteboard->writes().size(), writes);
}

// The first flag says whether a paste starts a sequence before the panel opens, the second whether
// the copies are still stacked afterwards.
struct OpeningRow {
    const char *name;
    bool running;
    bool keepsStack;
};

class StackOpenings : public testing::TestWithParam<OpeningRow> {};

// Opening clears a stack that was only filled, but leaves a running sequence alone, since the user
// opens the panel again in order to get the next copy.
TEST_P(StackOpenings, KeepOnlyAStackHandedOutOnePerPaste)
{
    PasteStackRig rig;
    rig.stackAll();
    if (GetParam().running)
        rig.pasted();
    rig.stack->opened();
    EXPECT_EQ(!rig.stack->stack().ids.isEmpty(), GetParam().keepsStack);
    EXPECT_EQ(rig.stack->sequence().has_value(), GetParam().running);
}

INSTANTIATE_TEST_SUITE_P(PanelPasteStackTest, StackOpenings,
                         testing::Values(OpeningRow{"stackedOnly", false, false},
                                         OpeningRow{"sequenceRunning", true, true}),
                         testenv::caseName);

} // namespace
