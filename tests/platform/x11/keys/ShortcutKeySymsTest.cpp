/*
 * Checks the mapping between the key codes that shortcuts are stored with and X11 keysyms, and the
 * translation of modifiers into X masks and tap modifiers. Most tests compare lookups with rows
 * written by hand, while the last one goes through the keyboard map of a running X server. The
 * table itself is one-to-one, but the lookup from keysym to key code accepts more than the table
 * lists, because one key gives different keysyms under Shift or Num Lock.
 */
#include "platform/x11/keys/ShortcutKeySyms.h"

#include "core/records/settings/VaviShortcut.h"
#include "tests/platform/x11/KeyboardMapping.h"

#include <gtest/gtest.h>

#include <QSet>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <memory>

using namespace platform;
using Held = vavi::VaviModifierTap::Held;
using Modifiers = vavi::VaviShortcut::Modifiers;

namespace {

TEST(ShortcutKeySyms, KnownKeys)
{
    struct Row {
        quint32 keyCode;
        quint32 keySym;
    };
    // A few of each group, written out from the two platforms' key lists.
    const Row rows[] = {
        {0, 'a'},       {9, 'v'},       {46, 'm'},      {18, '1'},      {29, '0'},      {50, '`'},
        {42, '\\'},     {36, 0xff0d},   {48, 0xff09},   {49, ' '},      {51, 0xff08},   {117, 0xffff},
        {53, 0xff1b},   {114, 0xff63},  {115, 0xff50},  {119, 0xff57},  {116, 0xff55},  {121, 0xff56},
        {123, 0xff51},  {124, 0xff53},  {125, 0xff54},  {126, 0xff52},  {122, 0xffbe},  {120, 0xffbf},
        {111, 0xffc9},  {105, 0xffca},  {64, 0xffce},   {90, 0xffd1},   {82, 0xffb0},   {92, 0xffb9},
        {65, 0xffae},   {76, 0xff8d},   {81, 0xffbd},
    };
    // Each row is looked up both ways: 9 must give 'v', and 'v' must give 9.
    for (const Row &row : rows) {
        EXPECT_EQ(keySymOfKeyCode(row.keyCode), row.keySym) << row.keyCode;
        EXPECT_EQ(keyCodeOfKeySym(row.keySym), row.keyCode) << row.keyCode;
    }
}

TEST(ShortcutKeySyms, TableIsOneToOneAndNamesEveryKeyTheRecorderNames)
{
    // Both sides are collected, since a repeated key code would make one lookup ambiguous and a
    // repeated keysym the other.
    QSet<quint32> codes;
    QSet<quint32> keySyms;
    for (const ShortcutKeySym &entry : shortcutKeySyms()) {
        EXPECT_FALSE(codes.contains(entry.keyCode)) << entry.keyCode;
        EXPECT_FALSE(keySyms.contains(entry.keySym)) << entry.keySym;
        codes.insert(entry.keyCode);
        keySyms.insert(entry.keySym);
        EXPECT_EQ(keyCodeOfKeySym(entry.keySym), entry.keyCode);
    }
    // 26 letters, 10 digits, 11 punctuation keys, 15 editing and navigation keys, F1–F20 and
    // 17 keypad keys.
    EXPECT_EQ(codes.size(), 99);
    for (quint32 code = 0; code < 128; ++code) {
        // Every key the settings give a name to can be grabbed.
        const bool named = !vavi::VaviShortcut::keyName(code).startsWith(QLatin1StringView("Key "));
        // Read this as "a named key must be in the table"; a code without a name of its own may be
        // in it or not.
        EXPECT_TRUE(!named || codes.contains(code)) << code;
    }
}

TEST(ShortcutKeySyms, OutsideTheTable)
{
    // The ISO section key, the keypad's Clear, the modifiers themselves and codes past the keyboard.
    for (const quint32 code : {10u, 71u, 55u, 56u, 58u, 59u, 127u, 128u, 0xffffffffu})
        EXPECT_EQ(keySymOfKeyCode(code), std::nullopt) << code;
    // An unknown keysym must give nullopt and not 0, because 0 is a real key code, the one for
    // 'a'.
    for (const quint32 keySym : {0u, 0xffe3u, 0xff7fu, 0x1008ff11u, 0xa9u})
        EXPECT_EQ(keyCodeOfKeySym(keySym), std::nullopt) << keySym;
}

// These hold in one direction only. Both 0xff9e and 0xffb0 read as key code 82, for example, but
// 82 gives back just 0xffb0.
TEST(ShortcutKeySyms, OtherStatesOfTheSameKeys)
{
    struct Row {
        quint32 keySym;
        quint32 keyCode;
    };
    const Row rows[] = {
        {'V', 9},     {'A', 0},     {'Z', 6},     {0xfe20, 48}, // Shift+Tab
        {0xff9e, 82}, {0xff9c, 83}, {0xff95, 89}, {0xff9a, 92}, {0xff9f, 65}, // keypad without Num Lock
    };
    for (const Row &row : rows)
        EXPECT_EQ(keyCodeOfKeySym(row.keySym), row.keyCode) << row.keySym;
}

TEST(ShortcutKeySyms, ModifierMasks)
{
    struct Row {
        qint64 modifiers;
        std::uint16_t mask;
    };
    // The names do not line up with X: command becomes the Control mask, while the shortcut's own
    // control becomes Mod4 and option becomes Mod1. The two default shortcuts check that several
    // modifiers combine into one mask.
    const Row rows[] = {
        {0, 0},
        {Modifiers::command.rawValue, XCB_MOD_MASK_CONTROL},
        {Modifiers::option.rawValue, XCB_MOD_MASK_1},
        {Modifiers::control.rawValue, XCB_MOD_MASK_4},
        {Modifiers::shift.rawValue, XCB_MOD_MASK_SHIFT},
        {vavi::VaviShortcut::panelDefault.modifiers.rawValue, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_4},
        {vavi::VaviShortcut::libraryDefault.modifiers.rawValue,
         XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4},
        // Bits beyond the four mean nothing.
        {16 | 32 | 1024 | Modifiers::shift.rawValue, XCB_MOD_MASK_SHIFT},
    };
    for (const Row &row : rows)
        EXPECT_EQ(modifierMaskOf(Modifiers(row.modifiers)), row.mask) << row.modifiers;
}

TEST(ShortcutKeySyms, TapModifiers)
{
    struct Row {
        quint32 keySym;
        std::optional<Held> held;
    };
    // There are two kinds of empty result. Held{} is a recognised key that adds no modifier to a
    // tap, while nullopt means that the key is no tap modifier at all. The left and right keys of
    // a pair give the same value, as 0xffe3 and 0xffe4 do.
    const Row rows[] = {
        {0xffe3, Held::command}, {0xffe4, Held::command}, {0xffe9, Held::option}, {0xffea, Held::option},
        {0xffe7, Held::option},  {0xffeb, Held::control}, {0xffec, Held::control}, {0xffe1, Held::shift},
        {0xffe2, Held::shift},   {0xffe5, Held{}},        {0xff7f, Held{}},        {'a', std::nullopt},
        {0xff0d, std::nullopt},  {0xfe03, std::nullopt}, // ISO_Level3_Shift types characters
        {0, std::nullopt},
    };
    for (const Row &row : rows)
        EXPECT_EQ(tapModifierOfKeySym(row.keySym), row.held) << row.keySym;
}

TEST(ShortcutKeySymsX11, EveryEntryIsOnTheServersMapAndBack)
{
    const XcbConnection connection;
    ASSERT_TRUE(connection.isOpen());
    // A PC keyboard stops at F12; F13 to F20 go on spare keys, as a larger keyboard has them.
    const KeyboardMapping extraKeys(connection, spareKeycodes(), {0xffca, 0xffcb, 0xffcc, 0xffcd, 0xffce, 0xffcf, 0xffd0, 0xffd1});
    ASSERT_TRUE(extraKeys.isInstalled());
    // The symbols come from the keyboard mapping requested here, so this has to follow the
    // installation of the extra keys; taken earlier, they could lack F13 to F20.
    const std::unique_ptr<xcb_key_symbols_t, decltype(&xcb_key_symbols_free)> symbols(
        xcb_key_symbols_alloc(connection.get()), &xcb_key_symbols_free);
    for (const ShortcutKeySym &entry : shortcutKeySyms()) {
        const std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
            xcb_key_symbols_get_keycode(symbols.get(), entry.keySym), &std::free);
        // The list of keycodes ends with XCB_NO_SYMBOL, so finding it in first place means that no
        // key carries the keysym.
        ASSERT_TRUE(keycodes && keycodes.get()[0] != XCB_NO_SYMBOL) << entry.keyCode << " has no key";
        // What a recorder reads from that key with no modifier held is stored as the same code.
        const xcb_keysym_t plain = xcb_key_symbols_get_keysym(symbols.get(), keycodes.get()[0], 0);
        EXPECT_EQ(keyCodeOfKeySym(plain), entry.keyCode) << entry.keyCode;
    }
}

} // namespace
