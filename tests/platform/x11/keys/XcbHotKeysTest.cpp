/*
 * Checks global hot keys from both sides: what the owner of a grab is told, and what another X
 * client finds when it tries the same key. A grab takes a shortcut and a callback and gives either
 * a handle, which holds the chord until it is reset, or a status saying why not. Key presses come
 * from xdotool, and probes run over a separate connection, because X refuses a key grab only when
 * a different client holds it. Callbacks and keyboard map changes are waited for in the Qt event
 * loop.
 */
#include "platform/x11/keys/XcbHotKeys.h"

#include "tests/platform/x11/KeyboardMapping.h"
#include "tests/platform/x11/X11TestKeys.h"

#include <gtest/gtest.h>

#include <QTest>

#include <xcb/xcb.h>

using namespace platform;
using namespace Qt::StringLiterals;
using vavi::VaviShortcut;

namespace {

// The modifiers of the panel shortcut in X terms. X matches the modifiers of a grab exactly, locks
// included, so one chord needs a grab for each lock state: 0x44 plain, 0x46 with Caps Lock, 0x54
// with Num Lock and 0x56 with both.
constexpr std::uint16_t ctrlSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4;
// Num Lock sits on Mod2 in the virtual server's map.
constexpr std::uint16_t lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2, XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
// A key code in the numbering of VaviShortcut, not an X keycode; the server knows the same key by
// its keysym, 0xffca.
constexpr quint32 f13 = 105;

// Turns a lock on for a while and off again, whatever happens in between.
class LitLock {
public:
    // A press toggles the lock, so it has to be off beforehand. m_lit records that xdotool
    // succeeded; it is not read back from the server.
    explicit LitLock(QString key) : m_key(std::move(key)) { m_lit = xdotool({u"key"_s, m_key}); }
    ~LitLock()
    {
        // If the first press failed, a second one would turn the lock on and leave it so for later
        // tests.
        if (m_lit)
            xdotool({u"key"_s, m_key});
    }
    bool isLit() const { return m_lit; }

private:
    QString m_key;
    bool m_lit = false;
};

TEST(XcbHotKeys, NoServerGrabsNothing)
{
    XcbHotKeys keys(QByteArrayLiteral(":4093"));
    EXPECT_FALSE(keys.isConnected());
    const auto grab = keys.grab(VaviShortcut::panelDefault, [] {});
    ASSERT_FALSE(grab.has_value());
    EXPECT_EQ(grab.error(), HotKeys::noServer);
}

TEST(XcbHotKeysX11, GrabsEveryLockVariantUntilTheGrabEnds)
{
    const XcbConnection other;
    const xcb_keycode_t v = keycodeOf(other, 'v');
    // Held by pointer so that the hot keys can be destroyed below while a grab handle is still
    // alive.
    auto keys = std::make_unique<XcbHotKeys>();
    auto grab = keys->grab(VaviShortcut::panelDefault, [] {});
    ASSERT_TRUE(grab.has_value()) << grab.error();
    for (const std::uint16_t lock : lockVariants)
        EXPECT_EQ(probeGrab(other, v, ctrlSuper | lock), HotKeys::badAccess) << lock;

    grab->reset();
    for (const std::uint16_t lock : lockVariants)
        EXPECT_EQ(probeGrab(other, v, ctrlSuper | lock), 0) << lock;

    // The hot keys ending first free their chords too, and a grab that outlives them ends quietly.
    auto late = keys->grab(VaviShortcut::panelDefault, [] {});
    ASSERT_TRUE(late.has_value());
    keys.reset();
    for (const std::uint16_t lock : lockVariants)
        EXPECT_EQ(probeGrab(other, v, ctrlSuper | lock), 0) << lock;
    late->reset();
}

TEST(XcbHotKeysX11, FiresOncePerPressWhateverTheLocks)
{
    XcbHotKeys keys;
    int presses = 0;
    auto grab = keys.grab(VaviShortcut::panelDefault, [&presses] { ++presses; });
    ASSERT_TRUE(grab.has_value());

    ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 5000));
    {
        // Both locks live in this block, so they are off again before the repeat check that
        // follows it.
        const LitLock numLock(u"Num_Lock"_s);
        ASSERT_TRUE(numLock.isLit());
        ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return presses == 2; }, 5000));
        // Lit on top of Num Lock, so the next press carries both locks.
        const LitLock capsLock(u"Caps_Lock"_s);
        ASSERT_TRUE(xdotool({u"key"_s, u"super+ctrl+v"_s}));
        ASSERT_TRUE(QTest::qWaitFor([&] { return presses == 3; }, 5000));
    }
    // Held past the keyboard's repeat delay: still one press.
    ASSERT_TRUE(xdotool({u"keydown"_s, u"super+ctrl+v"_s, u"sleep"_s, u"1"_s, u"keyup"_s, u"super+ctrl+v"_s}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return presses == 4; }, 5000));
    // Leaves time for repeated presses to show up, since the wait before it ends as soon as the
    // count reaches four.
    QTest::qWait(300);
    EXPECT_EQ(presses, 4);

    // Other chords of the same key, and the key alone, are not this one.
    ASSERT_TRUE(xdotool({u"key"_s, u"ctrl+v"_s, u"super+v"_s, u"super+ctrl+shift+v"_s}));
    QTest::qWait(300);
    EXPECT_EQ(presses, 4);
}

TEST(XcbHotKeysX11, AChordHeldElsewhereIsRefusedWhole)
{
    const XcbConnection other;
    const xcb_keycode_t v = keycodeOf(other, 'v');
    // Another program holds one variant, the last one grabbed.
    ASSERT_EQ(grabAsAnotherClient(other, v, ctrlSuper | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2), 0);

    XcbHotKeys keys;
    // Three of the four lock variants are free here. Keeping them would give a hot key that works
    // or not depending on the locks, so one refused variant has to fail the whole grab.
    const auto refused = keys.grab(VaviShortcut::panelDefault, [] {});
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error(), HotKeys::badAccess);
    // No half grab was left behind.
    for (const std::uint16_t lock : {std::uint16_t(0), std::uint16_t(XCB_MOD_MASK_LOCK), std::uint16_t(XCB_MOD_MASK_2)})
        EXPECT_EQ(probeGrab(other, v, ctrlSuper | lock), 0) << lock;

    int presses = 0;
    // The same V key with Alt added is a different chord, so the other client's grab does not
    // stand in its way, and the refusal before must not have spoiled the object for later grabs.
    auto library = keys.grab(VaviShortcut::libraryDefault, [&presses] { ++presses; });
    ASSERT_TRUE(library.has_value());
    ASSERT_TRUE(xdotool({u"key"_s, u"super+alt+ctrl+v"_s}));
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 5000));
    ungrabAsAnotherClient(other, v, ctrlSuper | XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2);
}

TEST(XcbHotKeysX11, KeysItCannotGrab)
{
    XcbHotKeys keys;
    struct Row {
        VaviShortcut chord;
        qint32 status;
    };
    // Chords that lead to no X key must be refused with noKey rather than badAccess, which would
    // mean that someone else holds them. The last row takes key code and modifiers to their
    // largest values.
    const Row rows[] = {
        {{10, VaviShortcut::Modifiers::command}, HotKeys::noKey},   // outside the table
        {{f13, VaviShortcut::Modifiers::command}, HotKeys::noKey},  // not on a PC keyboard
        {{0xffffffffu, VaviShortcut::Modifiers(0x7fffffff)}, HotKeys::noKey},
    };
    for (const Row &row : rows) {
        const auto grab = keys.grab(row.chord, [] {});
        ASSERT_FALSE(grab.has_value()) << row.chord.keyCode;
        EXPECT_EQ(grab.error(), row.status) << row.chord.keyCode;
    }
    // One chord is held once.
    const auto first = keys.grab(VaviShortcut::panelDefault, [] {});
    ASSERT_TRUE(first.has_value());
    // The X server lets one client grab the same chord twice, so a second grab over the same
    // connection would not be refused by the server itself. The first handle must stay alive up to
    // here, or the chord would be free.
    const auto second = keys.grab(VaviShortcut::panelDefault, [] {});
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error(), HotKeys::badAccess);
}

TEST(XcbHotKeysX11, AKeyboardMappingChangeGrabsAgain)
{
    const XcbConnection other;
    const std::vector<xcb_keycode_t> spare = spareKeycodes();
    // Declared before the hot keys, so it is destroyed after them, and after the connection it
    // uses, so that is still open then.
    const KeyboardMapping mapping(other, {spare[0], spare[1]}, {0xffca, XCB_NO_SYMBOL}); // F13 on the first
    ASSERT_TRUE(mapping.isInstalled());

    XcbHotKeys keys;
    int presses = 0;
    auto grab = keys.grab({f13, VaviShortcut::Modifiers::command}, [&presses] { ++presses; });
    ASSERT_TRUE(grab.has_value()) << grab.error();
    // The command modifier is grabbed as Control on X, so the probe asks for Control with the
    // keycode that carries F13 now.
    EXPECT_EQ(probeGrab(other, spare[0], XCB_MOD_MASK_CONTROL), HotKeys::badAccess);

    // F13 moves to another key.
    ASSERT_TRUE(mapping.set(spare[0], XCB_NO_SYMBOL));
    // The move takes two requests, and between them F13 is on no key at all; the grab has to
    // survive that and take hold again once the key is back.
    ASSERT_TRUE(mapping.set(spare[1], 0xffca));
    // Probed repeatedly, because the hot keys learn of the new map only while the event loop runs.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return probeGrab(other, spare[1], XCB_MOD_MASK_CONTROL) == HotKeys::badAccess; }, 5000));
    // The old keycode must be free again, or a key that no longer means F13 would stay taken from
    // other programs.
    EXPECT_EQ(probeGrab(other, spare[0], XCB_MOD_MASK_CONTROL), 0);
    ASSERT_TRUE(xdotool({u"key"_s, u"ctrl+F13"_s}));
    // The callback given before the move still answers, without a new call to grab.
    EXPECT_TRUE(QTest::qWaitFor([&] { return presses == 1; }, 5000));
}

} // namespace
