/*
 * Runs VaviHotKeys with the real X11 grabs and raw input monitor, while xdotool plays the
 * keyboard. Key events travel through the X server and come back through the event loop, so
 * results are waited for in pressedBecomes. A second XcbConnection acts as another program, either
 * holding a chord or probing whether it is free. These tests need an X server on which the default
 * chords are not taken.
 */
#include "app/shell/VaviHotKeys.h"

#include "platform/x11/keys/XInputModifierMonitor.h"
#include "platform/x11/keys/XcbHotKeys.h"
#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QTest>

#include <vector>

using app::VaviHotKeys;
using Which = VaviHotKeys::Which;
using namespace Qt::StringLiterals;

namespace {

// The modifiers of the chord that xdotool types as super+ctrl+v, the panel's default, in the form
// a raw grab needs.
constexpr std::uint16_t ctrlSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4;

// The hot keys over the real X server, typed on through XTest.
class VaviHotKeysX11 : public testing::Test {
protected:
    VaviHotKeysX11()
    {
        hotKeys.onPress = [this](Which which) { pressed.push_back(which); };
    }

    // Compares every press since the last clear, not just new ones. The wait ends at the expected
    // count or above, so one press too many fails in the comparison. With an empty list it ends at
    // once, and the 300 ms pause is what gives a wrong press time to arrive.
    bool pressedBecomes(const std::vector<Which> &expected)
    {
        const bool reached = QTest::qWaitFor([&] { return pressed.size() >= expected.size(); }, 5000);
        // Time for a second, wrong press to show.
        QTest::qWait(300);
        return reached && pressed == expected;
    }

    platform::XcbHotKeys keys;
    platform::XInputModifierMonitor monitor;
    VaviHotKeys hotKeys{keys, monitor};
    std::vector<Which> pressed;
};

TEST_F(VaviHotKeysX11, TheDefaultChordsFireOnce)
{
    hotKeys.apply(vavi::VaviSettings{});
    EXPECT_EQ(hotKeys.status(), (VaviHotKeys::Status{{Which::panel, 0}, {Which::library, 0}}));
    ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::panel}));
    ASSERT_TRUE(xdotool({u"key"_s, u"super+alt+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::panel, Which::library}));
}

TEST_F(VaviHotKeysX11, AChordAnotherProgramHoldsLeavesItsStatus)
{
    // The X server tells clients apart by connection, so a grab made here conflicts with those of
    // hotKeys even within one process.
    const platform::XcbConnection other;
    const xcb_keycode_t v = keycodeOf(other, 'v');
    // Must come before apply: the server refuses a chord that another client already holds with
    // BadAccess, which is the 10 in the status below.
    ASSERT_EQ(grabAsAnotherClient(other, v, ctrlSuper), 0);
    hotKeys.apply(vavi::VaviSettings{});
    EXPECT_EQ(hotKeys.status(), (VaviHotKeys::Status{{Which::panel, 10}, {Which::library, 0}}));
    ASSERT_TRUE(xdotool({u"key"_s, u"super+alt+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::library}));
    // Gives the chord back so that later tests can grab it.
    ungrabAsAnotherClient(other, v, ctrlSuper);
}

TEST_F(VaviHotKeysX11, WhileRecordingNothingFiresAndTheChordsAreFree)
{
    hotKeys.apply(vavi::VaviSettings{});
    hotKeys.unregisterAll();
    const platform::XcbConnection other;
    // Zero means that the server would grant the chord to another client, so nothing of ours still
    // holds it.
    EXPECT_EQ(probeGrab(other, keycodeOf(other, 'v'), ctrlSuper), 0);
    EXPECT_FALSE(monitor.isSelecting());
    // Types the panel's chord and then a double tap in one run, so both ways of opening the panel
    // are tried.
    ASSERT_TRUE(xdotool(QStringList{u"key"_s, u"super+ctrl+v"_s} + doubleTapSteps(u"ctrl"_s)));
    EXPECT_TRUE(pressedBecomes({}));

    hotKeys.apply(vavi::VaviSettings{});
    ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::panel}));
}

TEST_F(VaviHotKeysX11, ADoubleControlTapOpensThePanel)
{
    vavi::VaviSettings settings;
    // ⌘ is Ctrl here.
    settings.panel.trigger = vavi::VaviPanelTrigger::doubleCommand;
    hotKeys.apply(settings);
    ASSERT_TRUE(monitor.isSelecting());
    ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s)));
    EXPECT_TRUE(pressedBecomes({Which::panel}));

    pressed.clear();
    // Three near misses: a Ctrl double tap with a letter typed in it, one with Shift held as well,
    // and one of Alt.
    ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s, {u"key"_s, u"a"_s})));
    ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl+shift"_s)));
    ASSERT_TRUE(xdotool(doubleTapSteps(u"alt"_s)));
    EXPECT_TRUE(pressedBecomes({}));
}

TEST_F(VaviHotKeysX11, TriggerOffAsksForNoRawEvents)
{
    vavi::VaviSettings settings;
    settings.panel.trigger = vavi::VaviPanelTrigger::off;
    hotKeys.apply(settings);
    // With the trigger off the monitor must not even ask the server for raw events, rather than
    // receive and ignore them.
    EXPECT_FALSE(monitor.isSelecting());
    EXPECT_EQ(hotKeys.tapMonitorCount(), 0);
    ASSERT_TRUE(xdotool(doubleTapSteps(u"ctrl"_s)));
    EXPECT_TRUE(pressedBecomes({}));
}

TEST_F(VaviHotKeysX11, ApplyingAgainKeepsOneGrabPerChord)
{
    // X lets the same client repeat its own grab without an error, so the zero status alone proves
    // little. The single press and the probe after unregisterAll show that nothing was doubled or
    // left behind.
    hotKeys.apply(vavi::VaviSettings{});
    hotKeys.apply(vavi::VaviSettings{});
    EXPECT_EQ(hotKeys.status(), (VaviHotKeys::Status{{Which::panel, 0}, {Which::library, 0}}));
    ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
    EXPECT_TRUE(pressedBecomes({Which::panel}));
    hotKeys.unregisterAll();
    const platform::XcbConnection other;
    EXPECT_EQ(probeGrab(other, keycodeOf(other, 'v'), ctrlSuper), 0) << "no grab left over from the first apply";
}

} // namespace
