#include "platform/x11/keys/X11PasteChord.h"

#include "platform/x11/clipboard/SystemPasteboard.h"
#include "platform/x11/X11FrontApps.h"
#include "platform/x11/XcbConnection.h"
#include "tests/support/BareXServer.h"
#include "tests/support/CaseName.h"
#include "tests/support/PasteTarget.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScopeGuard>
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

// The pasteboard of the program, whose copy the chord's selection road sets as the primary
// selection, and a chord that uses it.
struct Pasting {
    platform::SystemPasteboard pasteboard{QGuiApplication::clipboard()};
    int selectionSets = 0;
    platform::X11PasteChord chord{{}, [this] {
        ++selectionSets;
        return pasteboard.copyClipboardToSelection();
    }};
};

// The paste reaches the focused target once, as the keys its window class pastes with and those
// alone, whatever the user still holds; a window that pastes the primary selection gets the
// clipboard's copy there.
TEST(X11PasteChordX11, TypesTheWindowsChordIntoTheFocusedTargetOnceTable)
{
    struct Case {
        const char *windowClass; // the helper's --class, none for its own
        const char *held;        // keys held down when the chord is typed, as xdotool names them
        QStringList typed;       // the start of each key line, "key <keysym> <state> "
    };
    const QStringList controlV{u"key ffe3 0 "_s, u"key 76 4 "_s};
    const QStringList controlShiftV{u"key ffe3 0 "_s, u"key ffe1 4 "_s, u"key 76 5 "_s};
    const QStringList shiftInsert{u"key ffe1 0 "_s, u"key ff63 1 "_s};
    const Case cases[] = {
        {nullptr, nullptr, controlV},
        {nullptr, "shift", controlV},
        {nullptr, "alt+shift", controlV},
        {"kitty,kitty", nullptr, controlShiftV},
        {"kitty,kitty", "alt+shift", controlShiftV},
        {"xterm,XTerm", nullptr, shiftInsert},
        {"xterm,XTerm", "alt+shift", shiftInsert},
    };
    Pasting pasting;
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.windowClass ? c.windowClass : "own class") + ", " + (c.held ? c.held : "nothing held"));
        PasteTarget target(c.windowClass ? QStringList{u"--class"_s, QString::fromLatin1(c.windowClass)} : QStringList());
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(target.activate());
        // Another selection first, which the paste must not read.
        QGuiApplication::clipboard()->setText(u"selected before"_s, QClipboard::Selection);
        pasting.pasteboard.write({.text = u"Grüße ✓"_s}, std::nullopt);
        const HeldKeys held(c.held);
        ASSERT_TRUE(held.isHeld());
        const QStringList before = keyLines(target);

        ASSERT_TRUE(QTest::qWaitFor([&] { return pasting.chord.typeInto(target.pid()) == Result::typed; }, 3000));
        ASSERT_TRUE(target.waitForLine(u"paste "_s));
        const QStringList lines = target.output();
        EXPECT_EQ(lines.filter(QRegularExpression(u"^paste "_s)), QStringList{u"paste Grüße ✓"_s});
        const QStringList typed = keyLines(target).mid(before.size());
        ASSERT_EQ(typed.size(), c.typed.size()) << typed.join(u" | "_s).toStdString();
        for (qsizetype i = 0; i < typed.size(); ++i)
            EXPECT_TRUE(typed[i].startsWith(c.typed[i])) << typed[i].toStdString();
    }
}

// A target that lost the focus gets nothing, nor does the window that took it, and the user's
// selection is left alone.
TEST(X11PasteChordX11, NothingIsTypedWhenAnotherWindowTookTheFocusTable)
{
    for (const char *windowClass : {static_cast<const char *>(nullptr), "kitty,kitty", "xterm,XTerm"}) {
        SCOPED_TRACE(windowClass ? windowClass : "own class");
        Pasting pasting;
        PasteTarget target(windowClass ? QStringList{u"--class"_s, QString::fromLatin1(windowClass)} : QStringList());
        PasteTarget other;
        ASSERT_TRUE(target.start());
        ASSERT_TRUE(other.start());
        ASSERT_TRUE(target.activate());
        ASSERT_TRUE(other.activate());
        pasting.pasteboard.write({.text = u"secret"_s}, std::nullopt);
        EXPECT_EQ(pasting.chord.typeInto(target.pid()), Result::focusMoved);
        EXPECT_EQ(pasting.chord.typeInto(0), Result::focusMoved);
        EXPECT_EQ(pasting.chord.typeInto(-1), Result::focusMoved);
        EXPECT_EQ(pasting.selectionSets, 0);
        EXPECT_TRUE(keyLines(target).isEmpty());
        EXPECT_TRUE(keyLines(other).isEmpty());
    }
}

// A window that pastes only the primary selection gets no keys when the selection cannot be
// given the clipboard's copy: they would paste whatever the selection held.
TEST(X11PasteChordX11, NothingIsTypedIntoASelectionTerminalWithoutTheCopyInTheSelection)
{
    PasteTarget target({u"--class"_s, u"xterm,XTerm"_s});
    ASSERT_TRUE(target.start());
    ASSERT_TRUE(target.activate());
    platform::X11PasteChord withoutSelection;
    platform::X11PasteChord refused({}, [] { return false; });
    EXPECT_EQ(withoutSelection.typeInto(target.pid()), Result::selectionNotSet);
    EXPECT_EQ(refused.typeInto(target.pid()), Result::selectionNotSet);
    EXPECT_TRUE(keyLines(target).isEmpty());
}

TEST(X11PasteChord, NoXServerTypesNothing)
{
    platform::X11PasteChord chord(QByteArrayLiteral(":4093"));
    EXPECT_EQ(chord.typeInto(1), Result::unavailable);
}

// A real terminal, started with its own options before the command it runs.
struct TerminalCase {
    const char *name;
    QStringList options;
};

// Real terminals, whose shells take Ctrl+V for a quoted insert: xterm pastes only the primary
// selection, on Shift+Insert; sakura, a VTE terminal, pastes the clipboard on Ctrl+Shift+V. The
// shell takes the pasted bytes as they come, without waiting for the line, so the test knows the
// paste has landed before it types Return: a Return typed at once could end the line before the
// terminal has read the copy.
class X11PasteChordTerminalX11 : public testing::TestWithParam<TerminalCase> {};

TEST_P(X11PasteChordTerminalX11, TheShellReadsTheCopyOnItsLine)
{
    const QString text = u"Grüße ✓ $HOME \\ 'quoted'"_s;
    const QByteArray bytes = text.toUtf8();
    const QString folder = testenv::freshFolder(QString::fromLatin1(GetParam().name));
    const QString line = folder + u"/line"_s;
    const QString partLine = line + u".part"_s;
    // Run as: sh SCRIPT LINE BYTES. A file, since some terminals parse their command line again.
    const QString script = folder + u"/read-line.sh"_s;
    ASSERT_TRUE(testenv::writeFile(
        script, R"(stty -icanon && head -c "$2" > "$1.part" && IFS= read -r rest && printf %s "$rest" >> "$1.part" && mv "$1.part" "$1")"));
    QProcess terminal;
    terminal.setProcessChannelMode(QProcess::ForwardedChannels);
    terminal.start(QString::fromLatin1(GetParam().name),
                   GetParam().options + QStringList{u"sh"_s, script, line, QString::number(bytes.size())});
    ASSERT_TRUE(terminal.waitForStarted(5000));
    const auto end = qScopeGuard([&terminal] {
        terminal.kill();
        terminal.waitForFinished(5000);
    });
    const qint32 pid = qint32(terminal.processId());
    // Brought forward as the application brings the paste target back.
    platform::X11FrontApps apps({});
    ASSERT_TRUE(QTest::qWaitFor([&] { return apps.activate(pid); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return apps.frontmostPID() == pid; }, 5000));

    Pasting pasting;
    pasting.pasteboard.write({.text = text}, std::nullopt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pasting.chord.typeInto(pid) == Result::typed; }, 5000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo(partLine).size() >= bytes.size(); }, 10000));
    ASSERT_TRUE(runTool(u"xdotool"_s, {u"key"_s, u"Return"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(line); }, 10000));
    EXPECT_EQ(testenv::readFile(line), bytes);

    // The terminal ends with its shell; a chord for it then goes nowhere.
    ASSERT_TRUE(QTest::qWaitFor([&] { return terminal.state() == QProcess::NotRunning; }, 10000));
    EXPECT_EQ(pasting.chord.typeInto(pid), Result::focusMoved);
}

INSTANTIATE_TEST_SUITE_P(Terminals, X11PasteChordTerminalX11,
                         testing::Values(TerminalCase{"xterm", {u"-u8"_s, u"-e"_s}}, TerminalCase{"sakura", {u"-e"_s}}),
                         testenv::caseName);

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
