/*
 * Checks the object that remembers which application was in front when the panel opened, takes the
 * front for the panel and gives it back afterwards. Each test builds a Desk, drives the focus
 * keeper through opening, closing, activating and pasting, and reads the outcome from the fakes:
 * vaviActivations counts the times this application took the front, and activated lists the
 * applications it was handed to. Time moves only when a test advances the scheduler, so a delayed
 * hand-back can be caught before, at and after its moment.
 */
#include "core/models/panel/VaviPanelFocus.h"

#include "platform/fake/FakeAppActivator.h"
#include "platform/fake/FakeFrontmost.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vavi;
using namespace Qt::StringLiterals;
using Close = VaviPanelFocus::Close;

namespace {

// The process ids must differ, because the set of running processes is kept by pid and removing
// one is how a test makes that application quit.
const VaviTargetApp editor{.pid = 201, .bundleID = u"org.gnome.TextEditor"_s, .name = u"Text Editor"_s};
const VaviTargetApp terminal{.pid = 202, .bundleID = u"org.gnome.Terminal"_s, .name = u"Terminal"_s};
const VaviTargetApp files{.pid = 203, .bundleID = u"org.gnome.Nautilus"_s, .name = u"Files"_s};

// A desktop where the editor is in front, and a focus keeper over it. Activating another
// application gives it the front, as a window manager would.
struct Desk {
    std::shared_ptr<platform::FakeFrontmost> system = std::make_shared<platform::FakeFrontmost>();
    std::shared_ptr<platform::FakeAppActivator> activator = std::make_shared<platform::FakeAppActivator>();
    // Declared before focus, so it is destroyed after it and the keeper never outlives the
    // scheduler it was given.
    platform::ManualScheduler schedule;
    // Held by pointer so that a test can destroy the keeper while the fakes and the scheduler live
    // on.
    std::unique_ptr<VaviPanelFocus> focus;

    Desk()
    {
        system->front = editor;
        system->running = {editor.pid, terminal.pid, files.pid, platform::FakeFrontmost::ownProcess};
        // The callback holds this, so a Desk has to stay where it was built. Without it an
        // activation would be recorded but the editor would not come to the front, and this
        // application would still count as active.
        activator->onActivate = [this](const VaviTargetApp &app) { userActivates(app); };
        focus = std::make_unique<VaviPanelFocus>(system, activator, schedule);
    }

    // Changes the system's state without telling the keeper. A test that wants the keeper to hear
    // of it calls vaviResignedActive() itself.
    void userActivates(const VaviTargetApp &app)
    {
        system->front = app;
        system->vaviActive = false;
    }
};

TEST(VaviPanelFocus, OpeningOverAnotherApplicationRemembersItAndTakesTheFront)
{
    Desk desk;
    EXPECT_EQ(desk.focus->panelOpening(), editor);
    EXPECT_EQ(desk.focus->previous(), editor);
    EXPECT_TRUE(desk.focus->isOpen());
    EXPECT_TRUE(desk.focus->holdsFront());
    EXPECT_EQ(desk.system->vaviActivations, 1);

    // The panel was not closed in between, so the second opening must not pick up the terminal,
    // although it is now in front.
    desk.userActivates(terminal);
    EXPECT_EQ(desk.focus->panelOpening(), editor) << "opening twice does not replace the remembered application";
}

// The front is read before the panel's window is mapped, and the window manager may hand the
// panel the focus before the opening is told: the application read is still the one to paste
// into, and the front is taken as it was not held.
TEST(VaviPanelFocus, OpeningOverTheFrontReadBeforeTheWindowShowed)
{
    Desk desk;
    const VaviPanelFocus::Front front = desk.focus->readFront();
    EXPECT_EQ(front.app, editor);
    EXPECT_FALSE(front.vaviActive);
    // From here a fresh reading would find this application active. Passing the earlier reading in
    // is what keeps the editor as the remembered application.
    desk.system->vaviActive = true;
    EXPECT_EQ(desk.focus->panelOpening(front), editor);
    EXPECT_EQ(desk.focus->previous(), editor);
    EXPECT_TRUE(desk.focus->holdsFront());
    EXPECT_EQ(desk.system->vaviActivations, 1);
}

// Opened over this application's own window, the remembered application depends on what this
// object last did.
TEST(VaviPanelFocus, OpeningOverOwnWindowTable)
{
    struct Case {
        const char *name;
        std::function<void(Desk &)> before;
        std::optional<VaviTargetApp> previous;
        int activations; // of this application, by the opening itself
        bool holdsFront;
    };
    // In the first case the front was given away, so opening takes it again and counts one
    // activation. In the second the scheduler has not moved, the front is still held and nothing
    // needs taking. In the third there was no earlier opening, so there is nobody to remember and
    // the front is not taken.
    const Case cases[] = {
        {"after a hand-back, the application handed to",
         [](Desk &d) {
             d.focus->panelOpening();
             d.focus->panelClosed(Close::dismissed); // hands back to the editor
             d.system->vaviActive = true;            // then the user shows the library
         },
         editor, 1, true},
        {"still holding the front, the old one",
         [](Desk &d) {
             d.focus->panelOpening();
             d.focus->panelClosed(Close::clickedOutside); // hand-back still pending
         },
         editor, 0, true},
        {"with neither, none",
         [](Desk &d) { d.system->vaviActive = true; },
         std::nullopt, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        c.before(desk);
        // The preparation may itself have opened the panel and counted an activation. In the first
        // case the count goes from 1 to 2, and the difference of 1 belongs to the opening under
        // test.
        const int before = desk.system->vaviActivations;
        EXPECT_EQ(desk.focus->panelOpening(), c.previous);
        EXPECT_EQ(desk.system->vaviActivations - before, c.activations);
        EXPECT_EQ(desk.focus->holdsFront(), c.holdsFront);
    }
}

// What each reason for closing hands back, and when.
TEST(VaviPanelFocus, ClosingTable)
{
    // afterSettle means a quarter of a second after the close, which the test brackets with steps
    // of 0.24 and 0.01.
    enum class When { now, afterSettle, never };
    struct Case {
        Close reason;
        bool libraryShown;
        When handBack;
    };
    // A shown library window matters for handedOff, where it cancels the hand-back, but not for
    // clickedOutside. After lostFront or toVavi the front is let go without activating anybody.
    const Case cases[] = {
        {Close::dismissed, false, When::now},
        {Close::clickedOutside, false, When::afterSettle},
        {Close::clickedOutside, true, When::afterSettle},
        {Close::handedOff, false, When::afterSettle},
        {Close::handedOff, true, When::never},
        {Close::lostFront, false, When::never},
        {Close::toVavi, false, When::never},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "reason " << int(c.reason) << " library shown " << c.libraryShown);
        Desk desk;
        desk.focus->panelOpening();
        // Set before the close, so the keeper can see the window both when it closes and when the
        // delay ends.
        desk.system->vaviWindowShown = c.libraryShown;
        desk.focus->panelClosed(c.reason);
        EXPECT_EQ(desk.activator->activated.size(), c.handBack == When::now ? 1 : 0);
        desk.schedule.advance(0.24);
        // For a dismissed panel the count must still be 1 here, and again after the last step, so
        // no second hand-back follows the immediate one.
        EXPECT_EQ(desk.activator->activated.size(), c.handBack == When::now ? 1 : 0) << "not before settle";
        desk.schedule.advance(0.01);
        if (c.handBack == When::never) {
            EXPECT_TRUE(desk.activator->activated.isEmpty());
            EXPECT_FALSE(desk.focus->holdsFront());
        } else {
            ASSERT_EQ(desk.activator->activated.size(), 1);
            EXPECT_EQ(desk.activator->activated.front(), editor);
            EXPECT_FALSE(desk.focus->holdsFront());
        }
        EXPECT_FALSE(desk.focus->isOpen());
    }
}

// Anything that happens between a close and its delayed hand-back makes the hand-back stale.
TEST(VaviPanelFocus, StaleDelayedHandBackTable)
{
    struct Case {
        const char *name;
        std::function<void(Desk &)> meanwhile;
    };
    // The second case closes with lostFront because that reason hands nothing back itself; an
    // activation could then only come from the first close. In the third the scheduled call comes
    // due after the keeper is destroyed and must do nothing.
    const Case cases[] = {
        {"panel reopened", [](Desk &d) { d.focus->panelOpening(); }},
        {"reopened and closed for good", [](Desk &d) {
             d.focus->panelOpening();
             d.focus->panelClosed(Close::lostFront);
         }},
        {"the focus keeper is gone", [](Desk &d) { d.focus.reset(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Desk desk;
        desk.focus->panelOpening();
        desk.focus->panelClosed(Close::clickedOutside);
        c.meanwhile(desk);
        // One second is well past the quarter-second delay, so a hand-back that was still valid
        // would have happened by now.
        desk.schedule.advance(1);
        EXPECT_TRUE(desk.activator->activated.isEmpty());
    }
}

TEST(VaviPanelFocus, DismissedAfterAnotherApplicationTookTheFrontHandsNothingBack)
{
    Desk desk;
    desk.focus->panelOpening();
    // The keeper is not told of this, so on closing it has to see from the system that the front
    // is no longer its to give. Handing back here would pull the user out of the terminal.
    desk.userActivates(terminal);
    desk.focus->panelClosed(Close::dismissed);
    EXPECT_TRUE(desk.activator->activated.isEmpty());
    EXPECT_FALSE(desk.focus->holdsFront());
}

// With the remembered application gone, the front goes to the application behind this one, and
// to nobody when that is this application or nothing.
TEST(VaviPanelFocus, HandBackWhenTheRememberedApplicationQuitTable)
{
    struct Case {
        std::optional<VaviTargetApp> behind;
        std::optional<VaviTargetApp> handedTo;
    };
    // The second case identifies this application by its pid alone. Handing the front to it would
    // leave the user where they already are, so nothing is activated.
    const Case cases[] = {
        {files, files},
        {VaviTargetApp{.pid = platform::FakeFrontmost::ownProcess}, std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case &c : cases) {
        Desk desk;
        desk.focus->panelOpening();
        desk.system->running.remove(editor.pid);
        desk.system->behind = c.behind;
        desk.focus->panelClosed(Close::dismissed);
        // front() must not be called on an empty list, so an empty one is turned into std::nullopt
        // first and compared with handedTo.
        EXPECT_EQ(desk.activator->activated.isEmpty() ? std::nullopt : std::optional(desk.activator->activated.front()),
                  c.handedTo);
    }
}

// Follows a paste made with the panel open: the front goes to the target, comes back once the
// paste has landed, and is finally lost to the user's own switch.
TEST(VaviPanelFocus, PasteWhileOpenHandsTheFrontOverAndTakesItBack)
{
    Desk desk;
    desk.focus->panelOpening();
    desk.focus->pasteLanded();
    EXPECT_EQ(desk.system->vaviActivations, 1) << "no paste was handed over yet";

    EXPECT_TRUE(desk.focus->activate(editor));
    EXPECT_TRUE(desk.focus->handedBackForPaste());
    EXPECT_FALSE(desk.focus->holdsFront());
    // The return value says whether the panel should close. Losing the front is expected while a
    // paste is under way, so the answer is no; after pasteLanded() the same call answers yes.
    EXPECT_FALSE(desk.focus->vaviResignedActive()) << "the panel stays while the target pastes";

    desk.focus->pasteLanded();
    EXPECT_FALSE(desk.focus->handedBackForPaste());
    EXPECT_TRUE(desk.focus->holdsFront());
    EXPECT_TRUE(desk.system->vaviActive);

    desk.userActivates(terminal);
    EXPECT_TRUE(desk.focus->vaviResignedActive()) << "the user going elsewhere closes the panel";
    EXPECT_FALSE(desk.focus->holdsFront());
}

TEST(VaviPanelFocus, ActivatingAnEndedProcessChangesNothing)
{
    Desk desk;
    desk.focus->panelOpening();
    // The target is checked before the inner activator is asked, so nothing is recorded and the
    // keeper's state stays as it was.
    desk.system->running.remove(editor.pid);
    EXPECT_FALSE(desk.focus->activate(editor));
    EXPECT_TRUE(desk.activator->activated.isEmpty());
    EXPECT_TRUE(desk.focus->holdsFront());
    EXPECT_FALSE(desk.focus->handedBackForPaste());

    // The terminal is running and passes that check, so the refusal comes from the activator
    // itself.
    desk.activator->answer = false;
    EXPECT_FALSE(desk.focus->activate(terminal)) << "the inner activator's answer is passed on";
}

TEST(VaviPanelFocus, ActivatingWithThePanelClosedMakesTheHandBackStale)
{
    Desk desk;
    desk.focus->panelOpening();
    desk.focus->panelClosed(Close::clickedOutside);
    EXPECT_TRUE(desk.focus->activate(terminal));
    EXPECT_FALSE(desk.focus->handedBackForPaste()) << "only while open";
    desk.schedule.advance(1);
    // The terminal must be the sole entry. Had the pending hand-back survived, the editor would
    // follow it in the list and take the front from the application just activated.
    EXPECT_EQ(desk.activator->activated, QList<VaviTargetApp>{terminal});
}

TEST(VaviPanelFocus, ReclaimTakesTheFrontOnlyWhileOpenAndInactive)
{
    Desk desk;
    desk.focus->reclaim();
    EXPECT_EQ(desk.system->vaviActivations, 0) << "closed";

    desk.focus->panelOpening();
    desk.focus->reclaim();
    EXPECT_EQ(desk.system->vaviActivations, 1) << "already active";

    // Handing the front to the editor makes this application inactive while the panel stays open,
    // the one state in which reclaim() acts. It also ends the paste hand-over, as pasteLanded()
    // would.
    desk.focus->activate(editor);
    desk.focus->reclaim();
    EXPECT_EQ(desk.system->vaviActivations, 2);
    EXPECT_TRUE(desk.focus->holdsFront());
    EXPECT_FALSE(desk.focus->handedBackForPaste());
}

TEST(VaviPanelFocus, ResigningWithThePanelClosedForgetsTheHandedApplication)
{
    Desk desk;
    desk.focus->panelOpening();
    desk.focus->panelClosed(Close::dismissed);
    // The panel is already closed, so there is nothing to close and the answer is no. The call
    // still has an effect: it clears the application last handed to. Without it, the opening below
    // would remember the editor, as in the first case of the own-window table.
    EXPECT_FALSE(desk.focus->vaviResignedActive());

    desk.system->vaviActive = true;
    EXPECT_EQ(desk.focus->panelOpening(), std::nullopt) << "the handing was forgotten and no front is held";
}

} // namespace
