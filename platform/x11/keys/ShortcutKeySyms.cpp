#include "platform/x11/keys/ShortcutKeySyms.h"

#include <xcb/xproto.h>

#include <algorithm>

namespace platform {

namespace {

// The codes are the reference keyboard's (A is 0, Return 36, ← 123); the keysyms are X's.
constexpr ShortcutKeySym table[] = {
    // Letters, by their lower-case keysyms: the upper-case ones name the same keys with Shift.
    {0, 'a'},  {1, 's'},  {2, 'd'},  {3, 'f'},  {4, 'h'},  {5, 'g'},  {6, 'z'},  {7, 'x'},  {8, 'c'},
    {9, 'v'},  {11, 'b'}, {12, 'q'}, {13, 'w'}, {14, 'e'}, {15, 'r'}, {16, 'y'}, {17, 't'}, {31, 'o'},
    {32, 'u'}, {34, 'i'}, {35, 'p'}, {37, 'l'}, {38, 'j'}, {40, 'k'}, {45, 'n'}, {46, 'm'},
    // Digits of the main block.
    {18, '1'}, {19, '2'}, {20, '3'}, {21, '4'}, {23, '5'}, {22, '6'}, {26, '7'}, {28, '8'}, {25, '9'},
    {29, '0'},
    // Punctuation.
    {24, '='}, {27, '-'}, {30, ']'}, {33, '['}, {39, '\''}, {41, ';'}, {42, '\\'}, {43, ','}, {44, '/'},
    {47, '.'}, {50, '`'},
    // Editing and navigation.
    {36, 0xff0d},  // Return
    {48, 0xff09},  // Tab
    {49, ' '},     // Space
    {51, 0xff08},  // Delete: BackSpace
    {53, 0xff1b},  // Escape
    {114, 0xff63}, // Help: Insert, which sits in its place on a PC keyboard
    {115, 0xff50}, // Home
    {116, 0xff55}, // Page Up: Prior
    {117, 0xffff}, // Forward Delete: Delete
    {119, 0xff57}, // End
    {121, 0xff56}, // Page Down: Next
    {123, 0xff51}, // ←
    {124, 0xff53}, // →
    {125, 0xff54}, // ↓
    {126, 0xff52}, // ↑
    // F1 to F20.
    {122, 0xffbe}, {120, 0xffbf}, {99, 0xffc0},  {118, 0xffc1}, {96, 0xffc2},  {97, 0xffc3},  {98, 0xffc4},
    {100, 0xffc5}, {101, 0xffc6}, {109, 0xffc7}, {103, 0xffc8}, {111, 0xffc9}, {105, 0xffca}, {107, 0xffcb},
    {113, 0xffcc}, {106, 0xffcd}, {64, 0xffce},  {79, 0xffcf},  {80, 0xffd0},  {90, 0xffd1},
    // The keypad.
    {82, 0xffb0}, {83, 0xffb1}, {84, 0xffb2}, {85, 0xffb3}, {86, 0xffb4}, {87, 0xffb5}, {88, 0xffb6},
    {89, 0xffb7}, {91, 0xffb8}, {92, 0xffb9},
    {65, 0xffae}, // .
    {67, 0xffaa}, // *
    {69, 0xffab}, // +
    {75, 0xffaf}, // /
    {76, 0xff8d}, // Enter
    {78, 0xffad}, // -
    {81, 0xffbd}, // =
};

// Keysyms the same keys give in another state; read only, never grabbed.
constexpr ShortcutKeySym otherStates[] = {
    {48, 0xfe20}, // ISO_Left_Tab: Shift+Tab
    // The keypad with Num Lock off.
    {82, 0xff9e}, {83, 0xff9c}, {84, 0xff99}, {85, 0xff9b}, {86, 0xff96}, {87, 0xff9d}, {88, 0xff98},
    {89, 0xff95}, {91, 0xff97}, {92, 0xff9a}, {65, 0xff9f},
};

using Held = vavi::VaviModifierTap::Held;

struct TapModifier {
    quint32 keySym;
    Held held;
};

// Control is the ⌘ of this desktop, Alt (and Meta, which shares its key) the ⌥, Super the ⌃.
// There is no function-key event on Linux: the Fn key is handled by the keyboard itself.
constexpr TapModifier tapModifiers[] = {
    {0xffe3, Held::command}, // Control_L
    {0xffe4, Held::command}, // Control_R
    {0xffe9, Held::option},  // Alt_L
    {0xffea, Held::option},  // Alt_R
    {0xffe7, Held::option},  // Meta_L
    {0xffe8, Held::option},  // Meta_R
    {0xffeb, Held::control}, // Super_L
    {0xffec, Held::control}, // Super_R
    {0xffe1, Held::shift},   // Shift_L
    {0xffe2, Held::shift},   // Shift_R
    {0xffe5, Held{}},        // Caps_Lock
    {0xffe6, Held{}},        // Shift_Lock
    {0xff7f, Held{}},        // Num_Lock
};

// The `to` of the first row whose `from` is `key`.
template <typename Rows, typename Row, typename Key, typename Value>
std::optional<Value> lookUp(const Rows &rows, Key key, Key Row::*from, Value Row::*to)
{
    const auto found = std::ranges::find(rows, key, from);
    if (found == std::ranges::end(rows))
        return std::nullopt;
    return (*found).*to;
}

} // namespace

std::span<const ShortcutKeySym> shortcutKeySyms()
{
    return table;
}

std::optional<quint32> keySymOfKeyCode(quint32 keyCode)
{
    return lookUp(table, keyCode, &ShortcutKeySym::keyCode, &ShortcutKeySym::keySym);
}

std::optional<quint32> keyCodeOfKeySym(quint32 keySym)
{
    // Latin upper-case letters are their lower-case keysyms minus 0x20.
    const quint32 folded = keySym >= 'A' && keySym <= 'Z' ? keySym + ('a' - 'A') : keySym;
    if (const auto code = lookUp(table, folded, &ShortcutKeySym::keySym, &ShortcutKeySym::keyCode))
        return code;
    return lookUp(otherStates, folded, &ShortcutKeySym::keySym, &ShortcutKeySym::keyCode);
}

std::uint16_t modifierMaskOf(vavi::VaviShortcut::Modifiers modifiers)
{
    using Modifiers = vavi::VaviShortcut::Modifiers;
    struct Bit {
        Modifiers modifier;
        std::uint16_t mask;
    };
    static constexpr Bit bits[] = {
        {Modifiers::command, XCB_MOD_MASK_CONTROL},
        {Modifiers::option, XCB_MOD_MASK_1},
        {Modifiers::control, XCB_MOD_MASK_4},
        {Modifiers::shift, XCB_MOD_MASK_SHIFT},
    };
    std::uint16_t mask = 0;
    for (const Bit &bit : bits) {
        if (modifiers.contains(bit.modifier))
            mask |= bit.mask;
    }
    return mask;
}

std::optional<Held> tapModifierOfKeySym(quint32 keySym)
{
    return lookUp(tapModifiers, keySym, &TapModifier::keySym, &TapModifier::held);
}

} // namespace platform
