/*
 * Checks how VaviHotKeys turns settings into key grabs and a watch for double taps of a modifier,
 * with fakes in place of the keyboard. Each apply call replaces the earlier grabs and watch, and a
 * chord or a double tap then ends in onPress with the trigger it stands for. Events carry their
 * own times in seconds, so tap timing is tested without waiting. The fixture collects the triggers
 * in order in one list, which the tests compare or clear.
 */
#include "app/shell/VaviHotKeys.h"

#include "kit/system/AccessibilityWatcher.h"
#include "platform/fake/FakeHotKeys.h"
#include "platform/fake/FakeModifierMonitor.h"
#include "platform/fake/FakeNotificationCenter.h"
#include "platform/fake/ManualScheduler.h"

#include <gtest/gtest.h>

#include <vector>

using app::VaviHotKeys;
using Which = VaviHotKeys::Which;
using vavi::VaviShortcut;
using Modifiers = VaviShortcut::Modifiers;
using Held = vavi::VaviModifierTap::Held;

namespace {

const VaviShortcut pauseChord{35, Modifiers::of({Modifiers::command, Modifiers::option})}; // ⌥⌘P

class VaviHotKeysTest : public testing::Test {
protected:
    VaviHotKeysTest()
    {
        hotKeys.onPress = [this](Which which) { pressed.push_back(which); };
    }

    // A double tap of `held` starting at `start` seconds.
    void doubleTap(Held held, double start)
    {
        // Press, release, press, release: a start of 10 gives 10.00, 10.03, 10.09 and 10.12. The
        // whole gesture takes 0.12 seconds, below both limits, 0.25 and 0.3, that the detector is
        // expected to have.
        monitor.flags(held, start);
        // Empty flags mean that no modifier is held any more, which ends the tap.
        monitor.flags({}, start + 0.03);
        monitor.flags(held, start + 0.09);
        monitor.flags({}, start + 0.12);
    }

    // Both fakes must be declared before hotKeys, which is constructed from them and has to be
    // destroyed first.
    platform::FakeHotKeys keys;
    platform::FakeModifierMonitor monitor;
    VaviHotKeys hotKeys{keys, monitor};
    std::vector<Which> pressed;
};

TEST_F(VaviHotKeysTest, DefaultsGrabPanelAndLibraryAndWatchCommand)
{
    hotKeys.apply(vavi::VaviSettings{});
    EXPECT_EQ(keys.grabbed(), (QList<VaviShortcut>{VaviShortcut::panelDefault, VaviShortcut::libraryDefault}));
    // Status holds one entry per shortcut that was asked for, with 0 for a grab that succeeded.
    // Pause is missing because the default settings give it no chord.
    EXPECT_EQ(hotKeys.status(), (VaviHotKeys::Status{{Which::panel, 0}, {Which::library, 0}}));
    EXPECT_EQ(hotKeys.trigger(), vavi::VaviPanelTrigger::doubleCommand);
    EXPECT_EQ(hotKeys.tap(), vavi::VaviModifierTap(Modifiers::command, 0.25, 0.3));
    EXPECT_EQ(monitor.watchCount(), 1);
    EXPECT_EQ(hotKeys.tapMonitorCount(), 1);

    EXPECT_TRUE(keys.press(VaviShortcut::panelDefault));
    EXPECT_TRUE(keys.press(VaviShortcut::libraryDefault));
    // A double tap reports the same trigger as the panel's chord, so the panel appears twice in
    // the list.
    doubleTap(Held::command, 10);
    EXPECT_EQ(pressed, (std::vector{Which::panel, Which::library, Which::panel}));
}

TEST_F(VaviHotKeysTest, EachShortcutFiresItsOwnTrigger)
{
    vavi::VaviSettings settings;
    // Key code 0 is a real key, so a missing shortcut has to be an empty optional and not a zero.
    settings.panel.fallback = VaviShortcut{0, Modifiers::control};
    settings.libraryShortcut = std::nullopt;
    settings.window.pauseShortcut = pauseChord;
    hotKeys.apply(settings);
    EXPECT_EQ(hotKeys.status(), (VaviHotKeys::Status{{Which::panel, 0}, {Which::pause, 0}}));
    EXPECT_TRUE(keys.press(pauseChord));
    EXPECT_TRUE(keys.press(VaviShortcut{0, Modifiers::control}));
    // Nothing holds the library's default chord once its shortcut is unset, so the fake finds no
    // one to deliver it to.
    EXPECT_FALSE(keys.press(VaviShortcut::libraryDefault));
    EXPECT_EQ(pressed, (std::vector{Which::pause, Which::panel}));
}

TEST_F(VaviHotKeysTest, ShortcutsThatWouldStealTypingRecordNothing)
{
    vavi::VaviSettings settings;
    // Shift with a key, or a key alone, is ordinary typing, so neither may be grabbed.
    settings.panel.fallback = VaviShortcut{9, Modifiers::shift};
    settings.libraryShortcut = VaviShortcut{9, {}};
    // Bits beyond the four do not make a shortcut valid.
    settings.window.pauseShortcut = VaviShortcut{9, Modifiers(16 | 32 | 2)};
    hotKeys.apply(settings);
    // An invalid shortcut is never tried and so has no status, unlike a refused one, which keeps
    // its error code.
    EXPECT_TRUE(hotKeys.status().empty());
    EXPECT_TRUE(keys.grabbed().isEmpty());
}

TEST_F(VaviHotKeysTest, ARefusedShortcutKeepsItsStatusAndTheOthersWork)
{
    keys.refuse(VaviShortcut::panelDefault, platform::HotKeys::badAccess);
    vavi::VaviSettings settings;
    settings.window.pauseShortcut = VaviShortcut{99, Modifiers::command}; // a key this keyboard lacks
    keys.refuse(*settings.window.pauseShortcut, platform::HotKeys::noKey);
    hotKeys.apply(settings);
    // The codes come straight from the refused grabs: badAccess reads as 10 and noKey as -1. One
    // failure must not stop the shortcuts after it from being tried.
    EXPECT_EQ(hotKeys.status(),
              (VaviHotKeys::Status{{Which::panel, 10}, {Which::library, 0}, {Which::pause, -1}}));
    EXPECT_FALSE(hotKeys.isRegistered(Which::panel));
    EXPECT_TRUE(hotKeys.isRegistered(Which::library));
    EXPECT_TRUE(keys.press(VaviShortcut::libraryDefault));
    EXPECT_EQ(pressed, std::vector{Which::library});
}

TEST_F(VaviHotKeysTest, UnregisterAllSilencesEverything)
{
    hotKeys.apply(vavi::VaviSettings{});
    // Leaves a tap half done, so the comparison with a freshly built detector below shows that its
    // progress is dropped too.
    monitor.flags(Held::command, 1.0);
    hotKeys.unregisterAll();
    EXPECT_TRUE(keys.grabbed().isEmpty());
    EXPECT_TRUE(hotKeys.status().empty());
    EXPECT_EQ(monitor.watchCount(), 0);
    EXPECT_EQ(hotKeys.tap(), vavi::VaviModifierTap(Modifiers::command, 0.25, 0.3)) << "the detector starts over";
    doubleTap(Held::command, 10);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(VaviHotKeysTest, ApplyingAgainKeepsOneGrabPerChordAndStartsTheTapOver)
{
    hotKeys.apply(vavi::VaviSettings{});
    // One complete tap. If it survived the second apply, the tap from 1.10 to 1.15 would complete
    // a double tap and open the panel.
    monitor.flags(Held::command, 1.00);
    monitor.flags({}, 1.05);
    hotKeys.apply(vavi::VaviSettings{});
    // Two grabs and not four: the second apply must not stack on the first.
    EXPECT_EQ(keys.grabbed().size(), 2);
    EXPECT_EQ(monitor.watchCount(), 1);
    // The first tap before the second apply is forgotten.
    monitor.flags(Held::command, 1.10);
    monitor.flags({}, 1.15);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(VaviHotKeysTest, TriggerSetting)
{
    struct Row {
        vavi::VaviPanelTrigger trigger;
        std::optional<Held> tapped; // nothing: no watch at all
    };
    const Row rows[] = {
        {vavi::VaviPanelTrigger::doubleCommand, Held::command},
        {vavi::VaviPanelTrigger::doubleOption, Held::option},
        {vavi::VaviPanelTrigger::doubleControl, Held::control},
        {vavi::VaviPanelTrigger::doubleShift, Held::shift},
        {vavi::VaviPanelTrigger::off, std::nullopt},
    };
    // Each double tap starts ten seconds after the one before, from 10 up to 200 over the twenty
    // of them, so no tap can pair with one from an earlier round.
    double time = 0;
    for (const Row &row : rows) {
        vavi::VaviSettings settings;
        settings.panel.trigger = row.trigger;
        hotKeys.apply(settings);
        pressed.clear();
        EXPECT_EQ(monitor.watchCount(), row.tapped ? 1 : 0);
        for (const Held held : {Held::command, Held::option, Held::control, Held::shift}) {
            doubleTap(held, time += 10);
            // An empty optional equals no held key, so with the trigger off all four modifiers
            // must stay silent.
            EXPECT_EQ(pressed.size(), row.tapped == held ? 1u : 0u) << held.rawValue;
            pressed.clear();
        }
    }
}

TEST_F(VaviHotKeysTest, TypingOrClickingBetweenTheTapsCancels)
{
    hotKeys.apply(vavi::VaviSettings{});
    // Three taps close enough to pair up: the key press at 1.05 parts the first from the second,
    // and the click at 1.14 parts the second from the third.
    monitor.flags(Held::command, 1.00);
    monitor.flags({}, 1.03);
    monitor.keyDown(1.05);
    monitor.flags(Held::command, 1.09);
    monitor.flags({}, 1.12);
    monitor.mouseDown(1.14);
    monitor.flags(Held::command, 1.16);
    monitor.flags({}, 1.18);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(VaviHotKeysTest, FireTakesOnlyItsOwnIds)
{
    // Ids 1, 2 and 3 stand for panel, library and pause, and others must be ignored.
    for (const qint64 id : {-1LL, 0LL, 1LL, 2LL, 3LL, 4LL, 0x504D436CLL})
        hotKeys.fire(id);
    EXPECT_EQ(pressed, (std::vector{Which::panel, Which::library, Which::pause}));
    // A known id without a handler must do nothing.
    hotKeys.onPress = nullptr;
    hotKeys.fire(1);
}

TEST_F(VaviHotKeysTest, AnOnPressThatAppliesAgainIsSafe)
{
    // Here apply replaces the grabs and the tap watch while one of their own callbacks is still
    // running. The chord and the double tap below enter it by the two different routes, and each
    // must report exactly once.
    hotKeys.onPress = [this](Which which) {
        pressed.push_back(which);
        hotKeys.apply(vavi::VaviSettings{});
    };
    hotKeys.apply(vavi::VaviSettings{});
    EXPECT_TRUE(keys.press(VaviShortcut::panelDefault));
    doubleTap(Held::command, 10);
    EXPECT_EQ(pressed, (std::vector{Which::panel, Which::panel}));
    EXPECT_EQ(keys.grabbed().size(), 2);
}

TEST(VaviHotKeys, AnAccessibilityGrantInstallsTheTapWatchAgain)
{
    platform::FakeHotKeys keys;
    platform::FakeModifierMonitor monitor;
    platform::FakeNotificationCenter center;
    bool granted = false;
    platform::ManualScheduler scheduler;
    // The watcher asks the lambda for the current state, so changing the local flag and calling
    // refresh plays the part of a grant.
    kit::AccessibilityWatcher watcher([&granted] { return granted; }, {}, center, scheduler,
                                      [](std::function<void()>) { return kit::AccessibilityWatcher::Observation(); });
    VaviHotKeys hotKeys(keys, monitor, &watcher);
    hotKeys.apply(vavi::VaviSettings{});
    // Drops the watch but keeps the applied settings, so the count can return to 1 only through
    // the grant.
    hotKeys.removeTapMonitors();
    ASSERT_EQ(monitor.watchCount(), 0);

    granted = true;
    watcher.refresh();
    EXPECT_EQ(monitor.watchCount(), 1);
    // A revocation changes nothing.
    hotKeys.removeTapMonitors();
    granted = false;
    watcher.refresh();
    EXPECT_EQ(monitor.watchCount(), 0);
}

} // namespace
