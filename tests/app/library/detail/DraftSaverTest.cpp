/*
 * Follows a copy's text from typing to storage: edit() leaves a draft in the view model's edits,
 * the scheduler writes it to the engine after a quiet spell, and the engine's announcement comes
 * back to the saver on settle(). The clock is the rig's own, so a delayed save falls due only with
 * advance(), in seconds. Shown text, counts and edited state are read from the saver, the original
 * from the engine.
 */
#include "app/library/detail/DraftSaver.h"

#include "DetailRig.h"
#include "kit/concurrency/Worker.h"
#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include <memory>

using app::DraftSaver;
using librarytest::at;
using namespace Qt::StringLiterals;

namespace {

class DraftSaverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = rig.lib.text(u"first"_s, at(13, 9));
        third = rig.lib.text(u"abc"_s, at(13, 10));
        rig.make();
    }

    std::unique_ptr<DraftSaver> saver(const vavi::VaviItem &item, std::shared_ptr<kit::Worker> counter = {})
    {
        return rig.saver(item, std::move(counter));
    }
    // Lets the engine's announcement of a change reach the view model and the saver.
    void settle() { librarytest::LibraryRig::settle(); }

    DetailRig rig;
    // These stay as they were when added while the engine's copies change, so the present state is
    // looked up by id.
    vavi::VaviItem first;
    vavi::VaviItem third;
};

TEST_F(DraftSaverTest, SavesOnceAfterTheLastChange)
{
    const std::unique_ptr<DraftSaver> editor = saver(third);
    EXPECT_EQ(editor->text(), u"abc"_s);
    EXPECT_EQ(editor->counts(), u"3 characters · 1 word · 1 line"_s);

    // Typed at 0, 0.3 and 0.6 s, with the clock at 0.9 after the loop. Each change restarts the
    // wait, so the save is due at 1.2: nothing at 1.19, saved at 1.21. Counted from the first
    // change, it would have come at 0.6.
    for (const QString &typed : {u"abcd"_s, u"abcde"_s, u"abcdef"_s}) {
        editor->edit(typed);
        rig.scheduler.advance(0.3);
    }
    EXPECT_TRUE(editor->isPending());
    EXPECT_EQ(rig.textOf(third), u"abc"_s);
    rig.scheduler.advance(0.29);
    EXPECT_EQ(rig.textOf(third), u"abc"_s) << "not before 0.6 s after the last change";
    rig.scheduler.advance(0.02);
    EXPECT_EQ(rig.textOf(third), u"abcdef"_s);
    EXPECT_FALSE(editor->isPending());
    EXPECT_EQ(rig.lib.engine().item(third.id)->original->text, u"abc"_s);
    EXPECT_EQ(rig.scheduler.waiting(), 0);
    EXPECT_EQ(editor->counts(), u"6 characters · 1 word · 1 line"_s);
}

TEST_F(DraftSaverTest, LeavingOrMovingOnSavesAtOnce)
{
    std::unique_ptr<DraftSaver> editor = saver(third);
    editor->edit(u"abc!"_s);
    // The clock does not move here, so the save can only come from the saver going away.
    editor.reset();
    EXPECT_EQ(rig.textOf(third), u"abc!"_s) << "the editor went";

    editor = saver(first);
    editor->edit(u"first!"_s);
    // The first editor is still alive and no time passes, so its draft has to be saved by the move
    // to the next copy.
    const std::unique_ptr<DraftSaver> next = saver(third);
    next->edit(u"abc!?"_s);
    EXPECT_EQ(rig.textOf(first), u"first!"_s) << "another copy's draft was kept at once";
    rig.scheduler.advance(1);
    EXPECT_EQ(rig.textOf(third), u"abc!?"_s);
}

TEST_F(DraftSaverTest, TypingTheCopysOwnTextLeavesNoDraft)
{
    const std::unique_ptr<DraftSaver> editor = saver(third);
    editor->edit(u"abcx"_s);
    EXPECT_TRUE(rig.model->edits().hasDraft(third.id));
    editor->edit(u"abc"_s);
    EXPECT_FALSE(rig.model->edits().hasDraft(third.id));
    EXPECT_FALSE(editor->isPending());
    // An original appears once an edit is saved; none after a full second shows that nothing was
    // written.
    rig.scheduler.advance(1);
    EXPECT_FALSE(rig.lib.engine().item(third.id)->original);

    // A copy without text reads as empty: leaving it empty is no edit either.
    const vavi::VaviItem empty = rig.lib.add({.kind = vavi::VaviKind::text, .text = std::nullopt, .date = at(13, 11)});
    settle();
    const std::unique_ptr<DraftSaver> blank = saver(empty);
    EXPECT_EQ(blank->counts(), u"0 characters · 0 words · 0 lines"_s);
    blank->edit(u"x"_s);
    blank->edit(QString());
    EXPECT_FALSE(rig.model->edits().hasDraft(empty.id));
}

TEST_F(DraftSaverTest, AChangeFromElsewhereYieldsOnlyToTyping)
{
    struct Case {
        bool focused;
        bool typed;
        QString shown;
    };
    // Typing "abc1" pending and focused keeps it; otherwise the engine's text is shown.
    const Case cases[] = {
        {.focused = true, .typed = true, .shown = u"abc1"_s},
        {.focused = false, .typed = true, .shown = u"changed"_s},
        {.focused = true, .typed = false, .shown = u"changed"_s},
    };
    for (const Case &c : cases) {
        // Every round leaves the copy changed, so the next has to start by going back to "abc".
        rig.lib.engine().edits().revert(third.id);
        settle();
        const std::unique_ptr<DraftSaver> editor = saver(third);
        ASSERT_EQ(editor->text(), u"abc"_s);
        editor->setFocused(c.focused);
        if (c.typed)
            editor->edit(u"abc1"_s);
        // Made after the typing, so it counts only the replacement by the engine's text.
        QSignalSpy replaced(editor.get(), &DraftSaver::textChanged);
        rig.lib.engine().edits().edit(*rig.lib.engine().item(third.id), u"changed"_s);
        settle();
        EXPECT_EQ(editor->text(), c.shown) << c.focused << c.typed;
        EXPECT_EQ(replaced.size(), c.shown == u"changed"_s ? 1 : 0);
        // Past the 0.6 s delay, the typing that was kept overwrites "changed", while in the second
        // case the "abc1" that gave way must no longer be waiting to do so.
        rig.scheduler.advance(1);
        EXPECT_EQ(rig.textOf(third), c.shown) << "the typing is saved over the change";
    }
}

TEST_F(DraftSaverTest, RevertDropsThePendingSaveAndShowsTheOriginal)
{
    rig.lib.engine().edits().edit(third, u"abc edited"_s);
    settle();
    const std::unique_ptr<DraftSaver> editor = saver(third);
    EXPECT_TRUE(editor->isEdited());
    // The copy is edited from the start, so further typing emits nothing and the revert emits the
    // one change, to false.
    QSignalSpy edited(editor.get(), &DraftSaver::editedChanged);
    // Focus with typing pending is the state in which a change from elsewhere is turned away;
    // revert() has to get through all the same.
    editor->setFocused(true);
    editor->edit(u"abc edited more"_s);
    editor->revert();
    settle();
    EXPECT_EQ(editor->text(), u"abc"_s);
    EXPECT_FALSE(editor->isPending());
    EXPECT_FALSE(editor->isEdited());
    EXPECT_EQ(edited.size(), 1);
    rig.scheduler.advance(1);
    EXPECT_EQ(rig.textOf(third), u"abc"_s);
    EXPECT_FALSE(rig.lib.engine().item(third.id)->original);
}

// The editor of a copy draws its kind and its edited state from its own saver, while the pane
// may already show another copy.
TEST_F(DraftSaverTest, TellsOfItsOwnCopyWhicheverCopyIsSelected)
{
    const vavi::VaviItem code = rig.lib.text(u"int a;"_s, at(13, 11), vavi::VaviKind::code);
    settle();
    const std::unique_ptr<DraftSaver> editor = saver(code);
    EXPECT_EQ(editor->kind(), u"code"_s);
    EXPECT_FALSE(editor->isEdited());
    QSignalSpy edited(editor.get(), &DraftSaver::editedChanged);

    rig.model->setSelectedID(first.id);
    editor->edit(u"int a = 1;"_s);
    rig.scheduler.advance(DraftSaver::saveDelay);
    settle();
    EXPECT_EQ(editor->kind(), u"code"_s);
    EXPECT_TRUE(editor->isEdited());
    EXPECT_EQ(edited.size(), 1);
}

// Also when the detail that gave the saver its counting thread has gone, as it may before the
// editor's view does: a count that comes back then still starts the next one on that thread.
TEST_F(DraftSaverTest, LongTextsAreCountedElsewhereTheNewestLast)
{
    // The expected 200,005 is this text plus the four units of " b c", which makes it 200,001 long
    // and countedAtOnce 200,000. A late result for the first edit would read 200,003 characters
    // and 2 words.
    const QString big(DraftSaver::countedAtOnce + 1, u'a');
    const vavi::VaviItem item = rig.lib.text(big, at(13, 11));
    settle();
    for (const bool giverGoes : {false, true}) {
        SCOPED_TRACE(giverGoes ? "the giver of the thread has gone" : "the giver holds the thread");
        auto counter = std::make_shared<kit::Worker>(u"DraftSaverTest"_s, kit::Worker::drop, QThread::LowPriority);
        const std::unique_ptr<DraftSaver> editor = saver(item, counter);
        if (giverGoes)
            counter.reset();
        editor->edit(big + u" b"_s);
        editor->edit(big + u" b c"_s);
        const auto counted = [&] { return editor->counts() == u"200,005 characters · 3 words · 1 line"_s; };
        EXPECT_TRUE(QTest::qWaitFor(counted, 30'000)) << editor->counts().toStdString();
    }
}

} // namespace
