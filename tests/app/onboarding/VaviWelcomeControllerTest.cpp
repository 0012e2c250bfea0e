/*
 * Drives the welcome controller through its steps with no real clock, window or desktop settings
 * behind it. The fixture hands the controller callbacks over its own fields, so a test sets an
 * answer by assigning a field and checks an action by reading a counter or flag. News from outside
 * enters through hand-fired sources, and timed moves are reached by advancing the manual
 * scheduler. The helpers run the event loop afterwards, so that queued reactions have arrived
 * before a test looks at the state.
 */
#include "app/onboarding/VaviWelcomeController.h"
#include "platform/fake/FakeModifierMonitor.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <memory>

using namespace Qt::StringLiterals;
using vavi::VaviPasteboardAccess;
using vavi::VaviWelcomeStep;
using Held = vavi::VaviModifierTap::Held;

namespace {

// Stands in for the window by keeping only whether it is shown. The flag belongs to the fixture,
// so a test can read it although the controller owns the window.
class RecordedWindow final : public app::VaviWelcomeWindowHost {
public:
    explicit RecordedWindow(bool &visible) : m_visible(visible) {}
    bool isVisible() const override { return m_visible; }
    void present() override { m_visible = true; }
    void hide() override { m_visible = false; }

private:
    bool &m_visible;
};

// A watch a test fires by hand; its handler goes with its handle.
template <typename T>
struct Source {
    // Held by shared pointer so that the watch handle can refer to it weakly. Null until the
    // controller subscribes.
    std::shared_ptr<std::function<void(T)>> handler;

    app::VaviWelcomeServices::Watcher<T> watcher()
    {
        // Each subscription replaces the handler before it. An older handle then finds its weak
        // pointer expired and cannot silence the newer one. The lambda keeps `this`, so the source
        // must stay in place as long as the controller may subscribe.
        return [this](std::function<void(T)> handle) {
            handler = std::make_shared<std::function<void(T)>>(std::move(handle));
            std::weak_ptr<std::function<void(T)>> weak = handler;
            return app::VaviWelcomeServices::Watch([weak] {
                if (auto alive = weak.lock())
                    *alive = {};
            });
        };
    }
    void send(T value)
    {
        // Nothing is called before a subscription or after the handle has emptied the function, so
        // a test may send at any time.
        if (handler && *handler)
            (*handler)(value);
        QCoreApplication::processEvents();
    }
};

// The controller over fakes: the test moves time with the manual scheduler and delivers the
// queued hops with the event loop.
class VaviWelcomeControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings.panel.trigger = vavi::VaviPanelTrigger::doubleCommand;
        app::VaviWelcomeServices services;
        services.scheduler = &scheduler;
        // The answers are read from the fields at each call, so a test can change them after the
        // controller is made. Sending through a source does not touch these fields: after
        // `accessSource.send(allowed)`, `access` still says notAsked.
        services.accessibilityTrusted = [this] { return trusted; };
        services.access = [this] { return access; };
        services.watchAccessibility = accessibility.watcher();
        services.watchAccess = accessSource.watcher();
        services.watchPanelShown = panel.watcher();
        services.settings = [this] { return settings; };
        services.setSettings = [this](const vavi::VaviSettings &written) {
            settings = written;
            ++settingsWrites;
        };
        services.refreshAccess = [this] { ++refreshes; };
        services.checkPasteboard = [this] { ++polls; };
        services.capturePending = [this] { ++captures; };
        services.copyText = [this](const QString &text) { copies << text; };
        services.loginItemEnabled = [this] { return loginItem; };
        services.registerLoginItem = [this] {
            loginItem = true;
            ++registrations;
        };
        services.showLibrary = [this] { ++libraryShows; };
        services.showShortcutSettings = [this] { ++shortcutShows; };
        services.showPrivacySettings = [this] { ++privacyShows; };
        services.modifiers = &modifiers;
        services.makeWindow = [this](app::VaviWelcomeController &) {
            ++windowsMade;
            return std::make_unique<RecordedWindow>(windowVisible);
        };
        controller = std::make_unique<app::VaviWelcomeController>(std::move(services));
    }

    void show()
    {
        controller->show();
        QCoreApplication::processEvents();
    }
    VaviWelcomeStep step() { return controller->state().step(); }
    void moveTo(VaviWelcomeStep target)
    {
        // Goes forward only, so the target must lie ahead and must not be a step the controller
        // passes over; otherwise the loop has no way to meet it.
        while (step() != target)
            controller->next();
        QCoreApplication::processEvents();
    }
    void advance(double seconds)
    {
        scheduler.advance(seconds);
        QCoreApplication::processEvents();
    }

    platform::ManualScheduler scheduler;
    platform::FakeModifierMonitor modifiers;
    Source<bool> accessibility;
    Source<VaviPasteboardAccess> accessSource;
    Source<bool> panel;
    vavi::VaviSettings settings;
    bool trusted = false;
    VaviPasteboardAccess access = VaviPasteboardAccess::notAsked;
    bool loginItem = false;
    bool windowVisible = false;
    int windowsMade = 0, settingsWrites = 0, refreshes = 0, polls = 0, captures = 0, registrations = 0;
    int libraryShows = 0, shortcutShows = 0, privacyShows = 0;
    QStringList copies;
    // Declared last so that it is destroyed first, while the scheduler, the sources and the fields
    // its callbacks refer to still exist.
    std::unique_ptr<app::VaviWelcomeController> controller;
};

TEST_F(VaviWelcomeControllerTest, AGrantMovesOnOnceAfterItsDelay)
{
    show();
    moveTo(VaviWelcomeStep::accessibility);
    accessibility.send(true);
    EXPECT_TRUE(controller->state().accessibilityOn());
    // The delay is 0.6 s: at 0.59 the step still stands, and the last 0.01 moves it. The 2 s
    // afterwards would show a second move if the grant caused one.
    advance(0.59);
    EXPECT_EQ(step(), VaviWelcomeStep::accessibility);
    advance(0.01);
    EXPECT_EQ(step(), VaviWelcomeStep::clipboard);
    advance(2);
    EXPECT_EQ(step(), VaviWelcomeStep::clipboard);
}

TEST_F(VaviWelcomeControllerTest, ContinueDuringTheDelayMovesOnlyOnce)
{
    show();
    moveTo(VaviWelcomeStep::accessibility);
    accessibility.send(true);
    advance(0.3);
    // Leaves the step at 0.3 s, with the automatic move still due at 0.6. If that move were not
    // dropped, it would carry the flow past the clipboard step during the next second.
    controller->next();
    EXPECT_EQ(step(), VaviWelcomeStep::clipboard);
    advance(1);
    EXPECT_EQ(step(), VaviWelcomeStep::clipboard);
}

TEST_F(VaviWelcomeControllerTest, TheClipboardStepPollsAndMovesWhenAllowed)
{
    show();
    moveTo(VaviWelcomeStep::clipboard);
    // One refresh a second while the step is shown, so 3 s give 3.
    advance(3);
    EXPECT_EQ(refreshes, 3);
    accessSource.send(VaviPasteboardAccess::allowed);
    advance(0.8);
    EXPECT_EQ(step(), VaviWelcomeStep::tryIt);
    // Counted afresh, since the 0.8 s before the move may have held another refresh.
    const int before = refreshes;
    advance(3);
    EXPECT_EQ(refreshes, before) << "the poll runs only on its step";
    // Access already allowed on the Accessibility step: the next move skips the clipboard step.
    show();
    accessSource.send(VaviPasteboardAccess::allowed);
    moveTo(VaviWelcomeStep::accessibility);
    controller->next();
    EXPECT_EQ(step(), VaviWelcomeStep::tryIt);
}

TEST_F(VaviWelcomeControllerTest, ThePanelMovesOnUnlessTheStepWasLeft)
{
    show();
    moveTo(VaviWelcomeStep::tryIt);
    panel.send(true);
    EXPECT_TRUE(controller->state().panelOpened());
    advance(1.2);
    EXPECT_EQ(step(), VaviWelcomeStep::done);

    // Goes back to the try-it step, opens the panel there and leaves before the 1.2 s have passed.
    // The move that was pending must not bring the last step back.
    controller->back();
    QCoreApplication::processEvents();
    panel.send(true);
    controller->back();
    QCoreApplication::processEvents();
    advance(2);
    EXPECT_NE(step(), VaviWelcomeStep::done);
}

TEST_F(VaviWelcomeControllerTest, KeyCapsCountPressesAndFade)
{
    show();
    moveTo(VaviWelcomeStep::tryIt);
    ASSERT_EQ(modifiers.watchCount(), 1);
    // A press is Command going down and then all modifiers released.
    const auto press = [this] {
        modifiers.flags(Held::command, 0);
        modifiers.flags(Held(), 0);
    };
    press();
    EXPECT_EQ(controller->state().keysDown(), 1);
    modifiers.flags(Held::shift, 0);
    EXPECT_EQ(controller->state().keysDown(), 1) << "another modifier alone does not count";
    press();
    press();
    // Three Command presses have been made by now, with Shift in between, yet the count stands at
    // 2, one for each key cap of the double tap.
    EXPECT_EQ(controller->state().keysDown(), 2);
    // The count fades 0.8 s after the last press: still 2 at 0.79, and 0 one hundredth later.
    advance(0.79);
    EXPECT_EQ(controller->state().keysDown(), 2);
    advance(0.01);
    EXPECT_EQ(controller->state().keysDown(), 0);

    press();
    panel.send(true);
    advance(0.8);
    EXPECT_EQ(controller->state().keysDown(), 1) << "kept once the panel opened";

    controller->next();
    QCoreApplication::processEvents();
    EXPECT_EQ(modifiers.watchCount(), 0);
}

TEST_F(VaviWelcomeControllerTest, ATriggerThatIsOffWatchesNoKeys)
{
    // Must be set before the try-it step is reached, as the fixture starts with the double Command
    // trigger.
    settings.panel.trigger = vavi::VaviPanelTrigger::off;
    show();
    moveTo(VaviWelcomeStep::tryIt);
    EXPECT_EQ(modifiers.watchCount(), 0);
}

TEST_F(VaviWelcomeControllerTest, CopySampleWritesOnceAndPollsOnce)
{
    show();
    controller->copySample();
    EXPECT_EQ(copies, QStringList{u"Hello from Pellmar Clipboard"_s});
    EXPECT_EQ(polls, 1);
    EXPECT_TRUE(controller->state().copied());
}

TEST_F(VaviWelcomeControllerTest, FinishMakesTheLoginItemOnlyWhenAskedAndMissing)
{
    const struct {
        bool opensAtLogin;
        bool alreadyThere;
        int registrations;
    } cases[] = {{true, false, 1}, {true, true, 0}, {false, false, 0}};
    // The cases share one controller. What a case counts or reads is reset at its start, while
    // `libraryShows` and `windowsMade` run on: three finishes show the library three times, and
    // three shows make a single window.
    for (const auto &c : cases) {
        registrations = 0;
        loginItem = c.alreadyThere;
        settings.welcomeFinished = false;
        show();
        controller->state().setOpensAtLogin(c.opensAtLogin);
        controller->finish();
        EXPECT_EQ(registrations, c.registrations) << c.opensAtLogin << c.alreadyThere;
        EXPECT_TRUE(settings.welcomeFinished);
        EXPECT_FALSE(windowVisible);
    }
    EXPECT_EQ(libraryShows, 3);
    EXPECT_EQ(windowsMade, 1);
}

TEST_F(VaviWelcomeControllerTest, AfterFinishingNothingMoves)
{
    show();
    moveTo(VaviWelcomeStep::accessibility);
    controller->finish();
    accessibility.send(true);
    advance(2);
    // The grant arrives after finishing, so the step stays where it was, and no timer may be left
    // waiting in the scheduler.
    EXPECT_EQ(step(), VaviWelcomeStep::accessibility);
    EXPECT_EQ(scheduler.waiting(), 0);
}

TEST_F(VaviWelcomeControllerTest, ASecondShowStartsAtTheGreeting)
{
    loginItem = false;
    settings.welcomeFinished = true;
    show();
    EXPECT_FALSE(controller->state().opensAtLogin()) << "shown again after finishing, the switch starts off";
    moveTo(VaviWelcomeStep::done);
    // The switch is worked out anew at each show: with the welcome already finished it follows the
    // login item, off while there is none and on once it exists.
    loginItem = true;
    show();
    EXPECT_EQ(step(), VaviWelcomeStep::hello);
    EXPECT_TRUE(controller->state().opensAtLogin());
    EXPECT_TRUE(windowVisible);
}

TEST_F(VaviWelcomeControllerTest, AnswersAfterTheControllerWentAreDropped)
{
    show();
    // Destroying the controller gives up its watches, so the sends and the elapsed time below must
    // reach nothing. Getting to the end without a crash is the whole check.
    controller.reset();
    accessibility.send(true);
    panel.send(true);
    advance(2);
    SUCCEED();
}

TEST_F(VaviWelcomeControllerTest, SettingsButtons)
{
    show();
    controller->openShortcutSettings();
    EXPECT_EQ(shortcutShows, 1);
    controller->openClipboardSettings();
    EXPECT_EQ(captures, 1) << "not asked yet: the pending copy is taken in";
    access = VaviPasteboardAccess::denied;
    controller->openClipboardSettings();
    EXPECT_EQ(captures, 1);
    // Both calls open the privacy settings; taking in the pending copy comes on top of that only
    // while access is not asked.
    EXPECT_EQ(privacyShows, 2);
}

} // namespace

namespace {

TEST_F(VaviWelcomeControllerTest, TheGreetingsHighlightMovesOnlyWhileItIsShown)
{
    show();
    QList<int> rows{controller->state().highlight()};
    // Each round adds up to 1.6 s, split as 1.59 and 0.01 to pin the moment of the change. Three
    // rounds go through the three rows and wrap to the first.
    for (int i = 0; i < 3; ++i) {
        advance(1.59);
        EXPECT_EQ(controller->state().highlight(), rows.last()) << "not before 1.6 s";
        advance(0.01);
        rows << controller->state().highlight();
    }
    EXPECT_EQ(rows, (QList<int>{0, 1, 2, 0}));
    // Moves the highlight off the first row before leaving, so that the return to 0 further down
    // can be told from a highlight that merely stayed there.
    advance(1.6);
    controller->next();
    QCoreApplication::processEvents();
    const int left = controller->state().highlight();
    advance(5);
    EXPECT_EQ(controller->state().highlight(), left) << "the picture stands still off screen";
    // Coming back starts again on the first row.
    controller->back();
    QCoreApplication::processEvents();
    EXPECT_EQ(controller->state().highlight(), 0);
    advance(1.6);
    EXPECT_EQ(controller->state().highlight(), 1);
    controller->finish();
    advance(5);
    EXPECT_EQ(controller->state().highlight(), 1);
}

} // namespace
