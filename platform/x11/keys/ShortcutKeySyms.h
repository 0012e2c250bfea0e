#pragma once

#include "core/models/VaviModifierTap.h"
#include "core/records/settings/VaviShortcut.h"

#include <QtGlobal>

#include <cstdint>
#include <optional>
#include <span>

namespace platform {

// Stored shortcuts keep the reference platform's virtual key codes, so that settings files stay
// the same everywhere. This is the one table between those codes and X keysyms; it holds every
// key the shortcut recorder can store: letters, digits, punctuation, Return, Tab, Space, the two
// Deletes, Escape, Help (Insert on a PC keyboard), Home, End, Page Up and Down, the arrows,
// F1 to F20 and the keypad.
struct ShortcutKeySym {
    quint32 keyCode;
    quint32 keySym;
};

std::span<const ShortcutKeySym> shortcutKeySyms();

// The keysym a hot key on `keyCode` grabs; nothing for codes outside the table.
std::optional<quint32> keySymOfKeyCode(quint32 keyCode);

// The code a recorded key press stores. Besides the table's own keysyms this takes what the same
// keys read as with Shift or without Num Lock (upper-case letters, Shift+Tab, the keypad's
// navigation keysyms), since a recorder sees whichever the user's state gives.
std::optional<quint32> keyCodeOfKeySym(quint32 keySym);

// The X modifier mask of a shortcut's modifiers: ⌘ Control, ⌥ Mod1 (Alt), ⌃ Mod4 (Super),
// ⇧ Shift. Other bits are ignored.
std::uint16_t modifierMaskOf(vavi::VaviShortcut::Modifiers modifiers);

// What a key is to the double-tap watcher: the modifier it holds, an empty set for the lock
// keys (they toggle a state and are neither a modifier nor typing), nothing for any other key.
std::optional<vavi::VaviModifierTap::Held> tapModifierOfKeySym(quint32 keySym);

} // namespace platform
