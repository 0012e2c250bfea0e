#include "platform/x11/X11PasteChord.h"

#include "platform/x11/X11FrontApps.h"
#include "platform/x11/XcbConnection.h"
#include "tests/support/BareXServer.h"
#include "tests/support/PasteTarget.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

#include <unistd.h>

using namespace Qt::StringLiterals;
using Result = platform::X11PasteChord::Result;

namespace {

QStringList keyLines(PasteTarget &target)
{
    return target.output().filter(QRegularExpression(u"^key "_s));
}

// The paste reaches the focused target once, as Control+V alone, whatever the user still holds.
TEST(X11PasteChordX11, TypesControlVIntoTheFocusedTargetOnceTable)
{
    struct Case {
        const char *held; // keys held down when the chord is typed, as xdotool names them
    };
    const Case cases[] = {{nullptr}, {"shift"}, {"alt+shift"}};
    platform::X11PasteChord chord;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.held ? c.held : "nothing held");
        PasteTarget target;
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(target.activate());
        QGuiApplication::clipboard()->setText(u"Grüße ✓"_s);
        const HeldKeys held(c.held);
        ASSERT_TRUE(held.isHeld());
        const QStringList before = keyLines(target);

        ASSERT_TRUE(QTest::qWaitFor([&] { return chord.typeInto(target.pid()) == Result::typed; }, 3000));
        ASSERT_TRUE(target.waitForLine(u"paste "_s));
        const QStringList lines = target.output();
        EXPECT_EQ(lines.filter(QRegularExpression(u"^paste "_s)), QStringList{u"paste Grüße ✓"_s});
        QStringList typed = lines.filter(QRegularExpression(u"^key "_s));
        typed = typed.mid(before.size());
        // Control_L goes down with no modifier left, then v with Control only (state 4).
        ASSERT_EQ(typed.size(), 2) << typed.join(u" | "_s).toStdString();
        EXPECT_TRUE(typed[0].startsWith(u"key ffe3 0 "_s)) << typed[0].toStdString();
        EXPECT_TRUE(typed[1].startsWith(u"key 76 4 "_s)) << typed[1].toStdString();
    }
}

TEST(X11PasteChordX11, NothingIsTypedWhenAnotherWindowTookTheFocus)
{
    platform::X11PasteChord chord;
    PasteTarget target, other;
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(other.start());
    ASSERT_TRUE(target.activate());
    ASSERT_TRUE(other.activate());
    EXPECT_EQ(chord.typeInto(target.pid()), Result::focusMoved);
    EXPECT_EQ(chord.typeInto(0), Result::focusMoved);
    EXPECT_EQ(chord.typeInto(-1), Result::focusMoved);
    EXPECT_TRUE(keyLines(target).isEmpty());
    EXPECT_TRUE(keyLines(other).isEmpty());
}

TEST(X11PasteChord, NoXServerTypesNothing)
{
    platform::X11PasteChord chord(QByteArrayLiteral(":4093"));
    EXPECT_EQ(chord.typeInto(1), Result::unavailable);
}

// A server of the test's own, with no window manager.
TEST(X11PasteChordBareServerX11, NoWindowManagerMeansNoFrontAndNothingTyped)
{
    const BareXServer server;
    ASSERT_FALSE(server.display().isEmpty());
    PasteTarget target({}, server.display());
    ASSERT_TRUE(target.start());

    const QByteArray display = server.display().toLatin1();
    platform::X11FrontApps apps({}, display);
    platform::X11PasteChord chord(display);
    EXPECT_EQ(apps.frontmost(), std::nullopt);
    EXPECT_EQ(apps.appBehind(0), std::nullopt);
    EXPECT_FALSE(apps.activate(target.pid()));
    EXPECT_EQ(chord.typeInto(target.pid()), Result::focusMoved);
    EXPECT_TRUE(keyLines(target).isEmpty());
}

// The server goes away while the connections are open: every answer is empty, nothing hangs or
// raises a signal, and the connection is opened again when a server is back.
TEST(X11PasteChordBareServerX11, ADeadServerGivesNothing)
{
    auto server = std::make_unique<BareXServer>();
    ASSERT_FALSE(server->display().isEmpty());
    const QByteArray display = server->display().toLatin1();
    platform::X11FrontApps apps({}, display);
    platform::X11PasteChord chord(display);
    EXPECT_EQ(apps.frontmost(), std::nullopt);
    EXPECT_EQ(chord.typeInto(1), Result::focusMoved);

    server.reset();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(apps.frontmost(), std::nullopt);
        EXPECT_EQ(apps.appBehind(0), std::nullopt);
        EXPECT_FALSE(apps.activate(qint32(getpid())));
        EXPECT_FALSE(apps.activateWindow(1));
        EXPECT_EQ(chord.typeInto(1), Result::unavailable);
    }
}

// With no key carrying "v" in the keyboard map, the V key of the usual keycode set is typed.
TEST(X11PasteChordBareServerX11, WithoutAVKeyTheUsualKeycodeIsTyped)
{
    const BareXServer server;
    ASSERT_FALSE(server.display().isEmpty());
    PasteTarget target({}, server.display());
    ASSERT_TRUE(target.start());

    // The test plays window manager: it names the target active and gives it the focus, and
    // moves "v" off its key.
    const platform::XcbConnection connection(server.display().toLatin1());
    ASSERT_TRUE(connection.isOpen());
    xcb_connection_t *c = connection.get();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    const char name[] = "_NET_ACTIVE_WINDOW";
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
    ASSERT_NE(atom, nullptr);
    const std::uint32_t window = target.window();
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1, &window);
    std::free(atom);
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
    xcb_get_keyboard_mapping_reply_t *mapping =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, 55, 1), nullptr);
    ASSERT_NE(mapping, nullptr);
    QList<xcb_keysym_t> keysyms(mapping->keysyms_per_keycode, 0x77); // w on every level
    xcb_change_keyboard_mapping(c, 1, 55, mapping->keysyms_per_keycode, keysyms.constData());
    std::free(mapping);
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    platform::X11PasteChord chord(server.display().toLatin1());
    ASSERT_EQ(chord.typeInto(target.pid()), Result::typed);
    ASSERT_TRUE(target.waitForLine(u"paste"_s));
    const QStringList typed = keyLines(target);
    ASSERT_EQ(typed.size(), 2) << typed.join(u" | "_s).toStdString();
    EXPECT_TRUE(typed[0].endsWith(u" 0 37"_s)) << typed[0].toStdString();
    EXPECT_TRUE(typed[1].endsWith(u" 4 55"_s)) << typed[1].toStdString();
}

} // namespace
