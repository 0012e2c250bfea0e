#pragma once

#include "core/texts/VaviShortcutSlot.h"
#include "core/records/settings/VaviSettings.h"
#include "core/records/settings/VaviShortcut.h"

#include <QString>

#include <array>
#include <optional>

// The checks the shortcut recorder runs on a candidate before storing it.
namespace vavi::VaviShortcutCheck {

// Keys every application takes with ⌘ alone (ANSI key positions): A, Z, X, C, V, Q, W, H, M
// and Tab.
inline constexpr std::array<quint32, 10> reservedKeyCodes{0, 6, 7, 8, 9, 12, 13, 4, 46, 48};

// ⇧⌘ and ⌥⇧⌘: the modifier sets applications use with V for Paste and Match Style.
inline constexpr std::array<VaviShortcut::Modifiers, 2> pasteAndMatchStyleModifiers{VaviShortcut::Modifiers(3),
                                                                                  VaviShortcut::Modifiers(7)};

// Why the shortcut cannot be stored for `slot`, as one sentence, or nothing when it can: it
// needs ⌘, ⌃ or ⌥; it must not be another slot's shortcut (the first such slot in slot order
// is named); and it must not be one of the keys every application reserves with ⌘ alone.
std::optional<QString> problem(const VaviShortcut &shortcut, VaviShortcutSlot slot, const VaviSettings &settings);

// An advisory sentence for a shortcut that many applications already use; it does not block
// storing it.
std::optional<QString> hint(const VaviShortcut &candidate);

} // namespace vavi::VaviShortcutCheck
