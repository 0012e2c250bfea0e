/*
 * Drives the modifier monitor against no server, a server that dies, and a live one fed by
 * xdotool. A watch is a handle: the callback may be called from the moment it is taken until it is
 * reset, and the monitor selects raw events on the server only while a handle is held. Since
 * events arrive through the Qt event loop, the tests wait with QTest before they judge what was
 * told or that nothing was.
 */
#include "platform/x11/keys/XInputModifierMonitor.h"

#include "tests/platform/x11/X11TestKeys.h"
#include "tests/support/BareXServer.h"

#include <gtest/gtest.h>

#include <QTest>

using namespace platform;
using namespace Qt::StringLiterals;
using Held = vavi::VaviModifierTap::Held;
using Kind = ModifierMonitor::Event::Kind;

namespace {

// An event without its time, so that a whole run can be compared exactly; times differ from run to
// run and are checked apart, for order only.
struct Seen {
    Kind kind;
    Held held;
    friend bool operator==(const Seen &, const Seen &) = default;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Seen;
// without it a failed comparison would not show kind and modifiers readably.
void PrintTo(const Seen &seen, std::ostream *out)
{
    *out << "{" << static_cast<int>(seen.kind) << ", " << seen.held.rawValue << "}";
}

TEST(XInputModifierMonitor, NoServerTellsNothing)
{
    XInputModifierMonitor monitor(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(monitor.isAvailable());
    // Taking a watch must work even without a server; the callback fails the test if it is ever
    // called.
    auto watch = monitor.watch([](ModifierMonitor::Event) { ADD_FAILURE(); });
    EXPECT_FALSE(monitor.isSelecting());
}

// The server goes away while a watch is on: nothing is told, nothing crashes, and watches still
// end and start without a server to ask.
TEST(XInputModifierMonitorBareServerX11, ADeadServerEndsQuietly)
{
    // Held by pointer so that the server can be ended in the middle of the test, before the
    // monitor.
    auto server = std::make_unique<BareXServer>();
    ASSERT_FALSE(server->display().isEmpty());
    XInputModifierMonitor monitor(server->display().toLatin1());
    ASSERT_TRUE(monitor.isAvailable());
    int told = 0;
    auto watch = monitor.watch([&](ModifierMonitor::Event) { ++told; });
    EXPECT_TRUE(monitor.isSelecting());

    server.reset();
    // Gives the event loop time to meet the broken connection while the watch is still on.
    QTest::qWait(300);
    watch.reset();
    auto again = monitor.watch([&](ModifierMonitor::Event) { ++told; });
    QTest::qWait(100);
    again.reset();
    EXPECT_EQ(told, 0);
}

TEST(XInputModifierMonitorX11, AsksForRawEventsOnlyWhileWatched)
{
    XInputModifierMonitor monitor;
    ASSERT_TRUE(monitor.isAvailable());
    EXPECT_FALSE(monitor.isSelecting());
    auto first = monitor.watch([](ModifierMonitor::Event) {});
    auto second = monitor.watch([](ModifierMonitor::Event) {});
    EXPECT_TRUE(monitor.isSelecting());
    // Two watches share one selection, so ending the first must not cut off the second.
    first.reset();
    EXPECT_TRUE(monitor.isSelecting());
    second.reset();
    EXPECT_FALSE(monitor.isSelecting());
}

TEST(XInputModifierMonitorX11, TellsModifiersAndThatSomethingWentDown)
{
    XInputModifierMonitor monitor;
    std::vector<Seen> seen;
    std::vector<double> times;
    auto watch = monitor.watch([&](ModifierMonitor::Event event) {
        seen.push_back({event.kind, event.held});
        times.push_back(event.time);
    });
    ASSERT_TRUE(xdotool({u"keydown"_s, u"ctrl"_s, u"keydown"_s, u"shift"_s, u"keyup"_s, u"shift"_s, u"keyup"_s, u"ctrl"_s,
                         u"keydown"_s, u"super"_s, u"keydown"_s, u"alt"_s, u"keyup"_s, u"super"_s, u"keyup"_s, u"alt"_s,
                         // The lock keys are neither modifiers nor typing.
                         u"key"_s, u"Caps_Lock"_s, u"key"_s, u"Caps_Lock"_s, u"key"_s, u"Num_Lock"_s, u"key"_s, u"Num_Lock"_s,
                         u"key"_s, u"a"_s, u"click"_s, u"1"_s}));
    // Ctrl is told as command, Super as control and Alt as option. Each modifier press or release
    // gives one event with what is held afterwards: Ctrl, then Shift, then Shift up gives command,
    // command with shift, command. The four lock presses add nothing, and neither do the releases
    // of "a" and the mouse button, which leaves ten events.
    const std::vector<Seen> expected{
        {Kind::flagsChanged, Held::command},
        {Kind::flagsChanged, {Held::command, Held::shift}},
        {Kind::flagsChanged, Held::command},
        {Kind::flagsChanged, {}},
        {Kind::flagsChanged, Held::control},
        {Kind::flagsChanged, {Held::control, Held::option}},
        {Kind::flagsChanged, Held::option},
        {Kind::flagsChanged, {}},
        {Kind::keyDown, {}},
        {Kind::mouseDown, {}},
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return seen.size() >= expected.size(); }, 5000)) << seen.size();
    // The wait above ends at the tenth event; this one lets a surplus event arrive, so that the
    // comparison can catch it.
    QTest::qWait(200);
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(std::ranges::is_sorted(times));

    // Nothing more once the watch ends.
    watch.reset();
    // With a watch still on, this tap would add two events, Ctrl down and Ctrl up.
    ASSERT_TRUE(xdotool({u"key"_s, u"ctrl"_s}));
    QTest::qWait(200);
    EXPECT_EQ(seen.size(), expected.size());
}

} // namespace
