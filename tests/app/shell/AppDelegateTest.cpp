/*
 * Takes the application's delegate through launch, copies, sleep and wake, changed settings, menu
 * choices and quitting, and checks what it asks of the rest of the program. ShellRig gives it an
 * engine of fakes and callbacks that each append a word to one list. take() returns that list and
 * empties it, so a test usually launches, takes the launch's words away, acts, and compares what
 * is new. Input comes in through the fakes: copies through the engine rig, activity events through
 * source, key presses through keys. Changed settings are applied on a later turn of the event
 * loop, so processEvents has to run before their effect is looked at.
 */
#include "app/shell/AppDelegate.h"

#include "core/capture/engine/HistoryEdits.h"
#include "core/capture/engine/VaviEngine.h"
#include "kit/house/HouseAppearance.h"
#include "platform/fake/FakeActivitySource.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeModifierMonitor.h"
#include "tests/core/capture/EngineRig.h"
#include "tests/support/CaseName.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

using app::ActivationPolicy;
using app::AppDelegate;
using app::ShellWindows;
using Event = kit::ActivitySource::Event;
using namespace Qt::StringLiterals;

namespace {

// The two counts tell different things: reads rises each time the delegate looks at the policy and
// so shows how often settings were applied, while sets shows whether a policy that was already
// right was set again.
class FakeDock final : public app::DockPresence {
public:
    ActivationPolicy policy() const override
    {
        ++reads;
        return current;
    }
    void setPolicy(ActivationPolicy policy) override
    {
        current = policy;
        ++sets;
    }
    ActivationPolicy current = ActivationPolicy::regular;
    // Mutable because policy() is const and still has to count.
    mutable int reads = 0;
    int sets = 0;
};

// The delegate over an engine of fakes, recording every window, sound and hook it reaches.
struct ShellRig {
    // The default engine rig is made without arguments; tests of the history on disk pass their
    // own. A tag marks the launch as one of a test build, nullopt as an ordinary one.
    explicit ShellRig(kit::LaunchReason reason = kit::LaunchReason::opened, std::optional<QString> tag = std::nullopt,
                      std::unique_ptr<enginetest::Rig> rig = std::make_unique<enginetest::Rig>())
        : engineRig(std::move(rig)),
          defaults(kit::UserDefaults::atPath(testenv::freshFolder(u"shell"_s) + u"/defaults.conf"_s)),
          updater({}, defaults, engineRig->clock, app::VaviUpdater::Availability::unavailable, {})
    {
        AppDelegate::Services services;
        services.launchReason = [reason] { return reason; };
        services.offerMove = [this] { calls.append(u"offerMove"_s); };
        services.testTag = std::move(tag);
        services.defaults = &defaults;
        services.updater = &updater;
        // The graph holds plain pointers; the engine and the hot keys stay owned by the rig.
        services.buildGraph = [this] {
            calls.append(u"graph"_s);
            return AppDelegate::Graph{engineRig->engine.get(), &hotKeys};
        };
        services.activity = &activity;
        services.scheduler = engineRig->scheduler.get();
        services.dock = &dock;
        services.appearance = &appearance;
        services.playCopySound = [this] { calls.append(u"Tink"_s); };
        services.performCopyHaptic = [this] { calls.append(u"haptic"_s); };
        services.quit = [this] { calls.append(u"quit"_s); };
        // Windows and shortcuts each have a showLibrary of their own. The different words tell
        // whether the library was asked for by a launch, a reopen or the menu, or by a hot key.
        services.windows.showLibrary = [this] { calls.append(u"library"_s); };
        services.shortcuts.showLibrary = [this] { calls.append(u"shortcut:library"_s); };
        services.windows.showWelcome = [this] { calls.append(u"welcome"_s); };
        // Any page given is written down as about, no page as plain settings.
        services.windows.showSettings = [this](std::optional<ShellWindows::SettingsPage> page) {
            calls.append(page ? u"settings:about"_s : u"settings"_s);
        };
        services.windows.applyScreenSharing = [this](ShellWindows::Sharing sharing) {
            calls.append(sharing == ShellWindows::Sharing::none ? u"sharing:none"_s : u"sharing:readOnly"_s);
        };
        services.windows.removeQuickLookFolder = [this] { calls.append(u"removeQuickLook"_s); };
        // Kept so that a test can call the hooks itself, as a recorder would at the start and the
        // end of a recording.
        services.windows.installRecorderHooks = [this](ShellWindows::RecorderHooks hooks) { recorder = std::move(hooks); };
        delegate = std::make_unique<AppDelegate>(std::move(services));
    }

    // Changes go to the engine and not to the delegate, which has to notice them by itself.
    void settings(const std::function<void(vavi::VaviSettings &)> &change) { engineRig->engine->updateSettings(change); }
    // The calls made since the last look.
    QStringList take() { return std::exchange(calls, {}); }
    // Runs the event loop after the tick, so that reactions queued by the copy are in calls when
    // this returns.
    void copy(const QString &text)
    {
        engineRig->copyAndTick(enginetest::textCopy(text));
        QCoreApplication::processEvents();
    }

    // First of the members, since the initialisers of activity and updater take its scheduler and
    // clock.
    std::unique_ptr<enginetest::Rig> engineRig;
    platform::FakeActivitySource source;
    kit::PellmarActivity activity{{&source}, *engineRig->scheduler};
    platform::FakeHotKeys keys;
    platform::FakeModifierMonitor monitor;
    app::VaviHotKeys hotKeys{keys, monitor};
    FakeDock dock;
    kit::HouseAppearance appearance{nullptr};
    kit::UserDefaults defaults;
    app::VaviUpdater updater;
    QStringList calls;
    ShellWindows::RecorderHooks recorder;
    // Last, so that it is destroyed first: its services point at the members above, and its
    // callbacks write to calls.
    std::unique_ptr<AppDelegate> delegate;
};

struct LaunchCase {
    const char *name;
    kit::LaunchReason reason;
    bool welcomeFinished;
    std::optional<QString> tag;
    // Nullopt leaves the key out of the defaults, which is a case apart from a stored false.
    std::optional<bool> showAtLaunch;
    // The word the launch is expected to add for its window, or nullopt when it has to stay quiet.
    std::optional<QString> window;
};

class LaunchTest : public testing::TestWithParam<LaunchCase> {};

TEST_P(LaunchTest, EverythingIsSetUpAndAWindowOnlyWhenOpened)
{
    const LaunchCase &c = GetParam();
    ShellRig rig(c.reason, c.tag);
    // Settings and defaults have to be in place before didFinishLaunching, which chooses the
    // window by them.
    rig.settings([&](vavi::VaviSettings &s) { s.welcomeFinished = c.welcomeFinished; });
    if (c.showAtLaunch)
        rig.defaults.setValue(QString(AppDelegate::showAtLaunchKey), *c.showAtLaunch);
    rig.delegate->didFinishLaunching();

    // The order is checked too: the offer to move and the clearing of the Quick Look folder come
    // before the graph is built, and a window comes after it.
    QStringList expected{u"offerMove"_s, u"removeQuickLook"_s, u"graph"_s};
    if (c.window)
        expected.append(*c.window);
    EXPECT_EQ(rig.take(), expected);
    EXPECT_EQ(rig.delegate->launchReason(), c.reason);
    EXPECT_TRUE(rig.delegate->isPolling());
    ASSERT_TRUE(rig.delegate->pollTimer());
    EXPECT_EQ(rig.delegate->pollTimer()->seconds(), 0.5);
    EXPECT_EQ(rig.delegate->pollTimer()->tolerance(), 0.25);
    // Polling and pruning have timers of their own, one every half second and one every minute.
    ASSERT_TRUE(rig.delegate->pruneTimer());
    EXPECT_EQ(rig.delegate->pruneTimer()->seconds(), 60);
    EXPECT_TRUE(rig.delegate->mainMenu());
    EXPECT_EQ(rig.keys.grabbed().size(), 2);
    EXPECT_TRUE(rig.recorder.onRecordingStart && rig.recorder.onRecordingEnd);
}

// Three questions decide a case. Login and relaunch stay quiet whatever else is set, as
// RelaunchIsQuiet shows with showAtLaunch true. A tagged build stays quiet unless showAtLaunch is
// true. What is left opens the library when the welcome is finished and the welcome when it is
// not: TestBuildAskedBeforeWelcome is opened, tagged and asked for, but not finished, so it
// expects welcome.
INSTANTIATE_TEST_SUITE_P(
    Launches, LaunchTest,
    testing::Values(
        LaunchCase{"OpenedFirstTime", kit::LaunchReason::opened, false, std::nullopt, std::nullopt, u"welcome"_s},
        LaunchCase{"OpenedAfterWelcome", kit::LaunchReason::opened, true, std::nullopt, std::nullopt, u"library"_s},
        LaunchCase{"LoginIsQuiet", kit::LaunchReason::login, true, std::nullopt, std::nullopt, std::nullopt},
        LaunchCase{"RelaunchIsQuiet", kit::LaunchReason::relaunch, false, std::nullopt, true, std::nullopt},
        LaunchCase{"TestBuildShowsNothing", kit::LaunchReason::opened, true, u"qa"_s, std::nullopt, std::nullopt},
        LaunchCase{"TestBuildSaidNo", kit::LaunchReason::opened, true, u"qa"_s, false, std::nullopt},
        LaunchCase{"TestBuildAsked", kit::LaunchReason::opened, true, u"qa"_s, true, u"library"_s},
        LaunchCase{"TestBuildAskedBeforeWelcome", kit::LaunchReason::opened, false, u"qa"_s, true, u"welcome"_s},
        LaunchCase{"TestBuildLoginStaysQuiet", kit::LaunchReason::login, true, u"qa"_s, true, std::nullopt}), testenv::caseName);

TEST(AppDelegateTest, AnUnwritableDataFolderIsReportedAndStartUpGoesOn)
{
    // A file where the folder above the history should be: no folder can be made there, not
    // even by root.
    const QString blocker = testenv::freshFolder(u"blocked"_s) + u"/file"_s;
    ASSERT_TRUE(testenv::writeFile(blocker, "not a folder"));
    // The blocking file is passed as the engine's folder, so everything the store wants to make
    // would lie beneath a plain file.
    ShellRig rig(kit::LaunchReason::opened, std::nullopt,
                 std::make_unique<enginetest::Rig>(enginetest::WithStore::yes, enginetest::WithPins::no, nullptr, blocker));
    rig.settings([](vavi::VaviSettings &s) { s.welcomeFinished = true; });
    rig.delegate->didFinishLaunching();
    // The same words as for a launch with a good folder: the failure skips no step and adds none.
    EXPECT_EQ(rig.take(), (QStringList{u"offerMove"_s, u"removeQuickLook"_s, u"graph"_s, u"library"_s}));
    EXPECT_TRUE(rig.delegate->isPolling());
    rig.engineRig->settle();
    rig.copy(u"kept in memory"_s);
    rig.engineRig->scheduler->advance(1);
    rig.engineRig->settle();
    // The failure is told through the engine's problem, which is still set after a later copy.
    EXPECT_TRUE(rig.engineRig->engine->problem().has_value());
}

TEST(AppDelegateTest, StoredHistoryIsSilentANewCopySoundsOnce)
{
    ShellRig rig;
    rig.settings([](vavi::VaviSettings &s) {
        s.welcomeFinished = true;
        s.window.soundOnCopy = true;
        s.window.hapticOnCopy = true;
    });
    rig.copy(u"already kept"_s);
    rig.delegate->didFinishLaunching();
    QCoreApplication::processEvents();
    rig.take();

    rig.copy(u"new"_s);
    // The whole list is compared, so a second sound for one copy would fail here.
    EXPECT_EQ(rig.take(), (QStringList{u"Tink"_s, u"haptic"_s}));
    // The same text copied again merges into its entry and counts as a copy.
    rig.copy(u"already kept"_s);
    // A merged copy leaves the number of entries as it was, so the sound cannot depend on the
    // history growing.
    EXPECT_EQ(rig.take(), (QStringList{u"Tink"_s, u"haptic"_s}));
    // Forgetting a copy is no copy.
    rig.engineRig->engine->edits().forget(rig.engineRig->engine->history().front().id);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.take(), QStringList());
}

// The history opens from disk after the launch has run, through the store's own thread: the
// copies it holds were kept last time and never sound as new.
TEST(AppDelegateTest, ACopyKeptLastTimeIsSilentWhenTheHistoryOpens)
{
    const QString folder = testenv::freshFolder(u"kept"_s);
    // Both rigs get the same key store, because the second has to open what the first one sealed.
    auto keys = std::make_shared<platform::ScriptedKeyStore>(enginetest::keyBytes);
    {
        // The scope ends this rig before another opens the same folder.
        enginetest::Rig before(enginetest::WithStore::yes, enginetest::WithPins::no, keys, folder);
        ASSERT_TRUE(before.open());
        // Settings are kept beside the history and read with it.
        before.engine->updateSettings([](vavi::VaviSettings &s) {
            s.welcomeFinished = true;
            s.window.soundOnCopy = true;
        });
        before.copyAndTick(enginetest::textCopy(u"kept last time"_s));
        // The save is forced and then waited for; without both, the rig could end before the copy
        // is on disk.
        before.engine->flushSaves();
        before.settle();
    }
    ShellRig rig(kit::LaunchReason::opened, std::nullopt,
                 std::make_unique<enginetest::Rig>(enginetest::WithStore::yes, enginetest::WithPins::no, keys, folder));
    rig.delegate->didFinishLaunching();
    // The entry comes from another thread at a time of its own, so the test waits for the text
    // itself and not for a fixed while.
    ASSERT_TRUE(enginetest::Rig::waitFor([&] { return rig.engineRig->historyTexts() == QStringList{u"kept last time"_s}; }));
    QCoreApplication::processEvents();
    // The launch's own words are still in the list, so it is searched for the sound and not
    // compared whole.
    EXPECT_FALSE(rig.take().contains(u"Tink"_s));

    // This clock numbers its ids from one again, as the last one did.
    (void)rig.engineRig->clock->newID();
    // An id has been used up and the clock moves on a minute, to keep the next copy apart from the
    // kept one in both id and time.
    rig.engineRig->clock->advance(60);
    rig.copy(u"new"_s);
    EXPECT_EQ(rig.take(), QStringList{u"Tink"_s});
}

TEST(AppDelegateTest, FeedbackOffStillFollowsTheCopies)
{
    ShellRig rig;
    rig.delegate->didFinishLaunching();
    rig.take();
    // Silent, but still to be noted as seen: otherwise turning the sound on could ring for a copy
    // that is already past.
    rig.copy(u"heard by nobody"_s);
    EXPECT_EQ(rig.take(), QStringList());
    // Turned on later, the sound plays for the next copy only.
    rig.settings([](vavi::VaviSettings &s) { s.window.soundOnCopy = true; });
    QCoreApplication::processEvents();
    // Clears away what applying the changed settings added, such as the word for screen sharing.
    rig.take();
    rig.copy(u"heard"_s);
    EXPECT_EQ(rig.take(), QStringList{u"Tink"_s});
}

TEST(AppDelegateTest, PauseStopsPollingAndWakePollsOnceThenRestarts)
{
    ShellRig rig;
    rig.delegate->didFinishLaunching();
    // Kept to show later that the pause left this very timer in place and did not start a new one.
    const kit::ScheduledWork *prune = rig.delegate->pruneTimer();

    rig.source.send(Event::screenLocked);
    EXPECT_FALSE(rig.delegate->isPolling());
    // A pause while stopped changes nothing; the prune goes on.
    rig.source.send(Event::willSleep);
    EXPECT_FALSE(rig.delegate->isPolling());
    EXPECT_EQ(rig.delegate->pruneTimer(), prune);
    EXPECT_TRUE(prune->isActive());

    // Nothing is taken while polling is stopped, not even on the clipboard's own announcement;
    // the last copy made meanwhile is taken at the wake.
    rig.engineRig->copy(enginetest::textCopy(u"first while locked"_s));
    QCoreApplication::processEvents();
    rig.engineRig->copy(enginetest::textCopy(u"while locked"_s));
    QCoreApplication::processEvents();
    EXPECT_TRUE(rig.engineRig->historyTexts().isEmpty());
    rig.source.send(Event::didWake);
    // The machine is awake but its screen is still locked, so polling waits for the unlock.
    EXPECT_FALSE(rig.delegate->isPolling());
    EXPECT_TRUE(rig.engineRig->historyTexts().isEmpty());
    rig.source.send(Event::screenUnlocked);
    EXPECT_TRUE(rig.delegate->isPolling());
    // One text out of two: the second copy had replaced the first on the clipboard. It is there
    // without the scheduler being moved on, so the wake itself polls and does not wait for the
    // timer's next turn.
    EXPECT_EQ(rig.engineRig->historyTexts(), QStringList{u"while locked"_s});

    // A second wake finds the timer running and starts no other.
    const kit::ScheduledWork *timer = rig.delegate->pollTimer();
    // The same pointer would not rule out an extra timer beside it; an unchanged number of waiting
    // jobs does.
    const int waiting = rig.engineRig->scheduler->waiting();
    rig.source.send(Event::screenUnlocked);
    rig.source.send(Event::screensDidWake);
    EXPECT_EQ(rig.delegate->pollTimer(), timer);
    EXPECT_EQ(rig.engineRig->scheduler->waiting(), waiting);
    EXPECT_TRUE(timer->isActive());
}

TEST(AppDelegateTest, SettingsReapplyOncePerDistinctValue)
{
    ShellRig rig;
    rig.delegate->didFinishLaunching();
    QCoreApplication::processEvents();
    rig.take();
    // The count after launch is the base; each application of the settings below is expected to
    // add exactly one.
    const int reads = rig.dock.reads;

    rig.settings([](vavi::VaviSettings &s) { s.showsInDock = false; });
    // The same value again: two changes before the loop runs still lead to one application.
    rig.settings([](vavi::VaviSettings &s) { s.showsInDock = false; });
    // Applied on a later turn, not inside the change.
    EXPECT_EQ(rig.dock.reads, reads);
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.dock.reads, reads + 1);
    EXPECT_EQ(rig.dock.current, ActivationPolicy::accessory);
    // Screen sharing is applied again although only the dock setting changed.
    EXPECT_EQ(rig.take(), QStringList{u"sharing:none"_s});

    // An unrelated setting re-applies all, which re-grabs the shortcuts; the policy is not set
    // again while it is right.
    const int sets = rig.dock.sets;
    // Three fields in one change, which again count as one application: reads goes from one above
    // the base to two.
    rig.settings([](vavi::VaviSettings &s) {
        s.hideFromScreenSharing = false;
        s.window.appearance = vavi::VaviAppearance::dark;
        s.libraryShortcut = vavi::VaviShortcut{46, vavi::VaviShortcut::Modifiers::of({vavi::VaviShortcut::Modifiers::command})};
    });
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.dock.reads, reads + 2);
    EXPECT_EQ(rig.dock.sets, sets);
    EXPECT_EQ(rig.take(), QStringList{u"sharing:readOnly"_s});
    EXPECT_EQ(rig.appearance.preference(), kit::HouseAppearancePreference::dark);
    // The new shortcut is grabbed while the application runs, without another launch.
    EXPECT_TRUE(rig.keys.grabbed().contains(*rig.engineRig->engine->settings().libraryShortcut));

    rig.settings([](vavi::VaviSettings &s) { s.window.appearance = vavi::VaviAppearance::system; });
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.appearance.preference(), kit::HouseAppearancePreference::system);
}

TEST(AppDelegateTest, RecorderReleasesAndRestoresTheShortcuts)
{
    ShellRig rig;
    rig.delegate->didFinishLaunching();
    const QList<vavi::VaviShortcut> held = rig.keys.grabbed();
    ASSERT_FALSE(held.isEmpty());
    // While a shortcut is being recorded none may be held, or pressing one would set off its
    // action.
    rig.recorder.onRecordingStart();
    EXPECT_TRUE(rig.keys.grabbed().isEmpty());
    rig.recorder.onRecordingEnd();
    // The very same list as before, in the same order.
    EXPECT_EQ(rig.keys.grabbed(), held);

    // Hooks that outlive the delegate do nothing.
    rig.delegate.reset();
    // The rig's copy of the hook is still callable, but the delegate it was made by is gone; the
    // call has to return without using it.
    rig.recorder.onRecordingEnd();
}

TEST(AppDelegateTest, MenuReopenAndQuit)
{
    // A launch at login opens no window, so every window word below comes from the menu or a
    // reopen.
    ShellRig rig(kit::LaunchReason::login);
    rig.delegate->didFinishLaunching();
    rig.take();
    app::VaviMainMenu *menu = rig.delegate->mainMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->menus().front().items.size(), 6);
    for (app::MenuAction action : {app::MenuAction::about, app::MenuAction::settings, app::MenuAction::library,
                                   app::MenuAction::quit})
        EXPECT_TRUE(menu->trigger(action));
    // About is the settings window with a page given, and the library comes through the windows'
    // callback, without the shortcut prefix.
    EXPECT_EQ(rig.take(), (QStringList{u"settings:about"_s, u"settings"_s, u"library"_s, u"quit"_s}));

    // The menu is built once; a policy change keeps it.
    rig.settings([](vavi::VaviSettings &s) { s.showsInDock = false; });
    QCoreApplication::processEvents();
    EXPECT_EQ(rig.delegate->mainMenu(), menu);
    rig.take();

    // The welcome is not finished yet, so this reopen shows it; the next one, after the change,
    // shows the library.
    rig.delegate->handleReopen();
    rig.settings([](vavi::VaviSettings &s) { s.welcomeFinished = true; });
    rig.delegate->handleReopen();
    rig.delegate->willTerminate();
    // No event loop ran since the change, so the second reopen read the new value at once, and no
    // word for screen sharing is in the list. Quitting clears the Quick Look folder, as launching
    // does.
    EXPECT_EQ(rig.take(), (QStringList{u"welcome"_s, u"library"_s, u"removeQuickLook"_s}));
}

TEST(AppDelegateTest, HotKeysReachTheShortcutActions)
{
    ShellRig rig;
    rig.delegate->didFinishLaunching();
    rig.take();
    EXPECT_TRUE(rig.keys.press(vavi::VaviShortcut::libraryDefault));
    // The prefix shows that the key went through the shortcut actions and not through the callback
    // used by the menu.
    EXPECT_EQ(rig.take(), QStringList{u"shortcut:library"_s});
}

} // namespace
