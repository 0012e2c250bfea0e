#include "core/texts/VaviShortcutCheck.h"

#include "kit/foundation/EnumNames.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace vavi::VaviShortcutCheck {

std::optional<QString> problem(const VaviShortcut &candidate, VaviShortcutSlot slot, const VaviSettings &settings)
{
    using Modifiers = VaviShortcut::Modifiers;
    // Shift alone does not count: it would take over ordinary typing.
    if (candidate.modifiers.isDisjoint(Modifiers::command | Modifiers::option | Modifiers::control))
        return u"A shortcut needs ⌘, ⌃ or ⌥."_s;

    for (const VaviShortcutSlot other : kit::allCases<VaviShortcutSlot>()) {
        if (other == slot)
            continue;
        // Same key and exactly the same modifiers; a subset of another slot's keys is fine.
        if (currentShortcut(other, settings) == candidate)
            return candidate.displayString() + u" already "_s + description(other) + u'.';
    }

    if (candidate.modifiers == Modifiers::command
        && std::ranges::find(reservedKeyCodes, candidate.keyCode) != reservedKeyCodes.end())
        return candidate.displayString() + u" is every app’s own."_s;
    return std::nullopt;
}

std::optional<QString> hint(const VaviShortcut &candidate)
{
    constexpr quint32 vKey = 9;
    if (candidate.keyCode == vKey
        && std::ranges::find(pasteAndMatchStyleModifiers, candidate.modifiers) != pasteAndMatchStyleModifiers.end())
        return u"Many apps use "_s + candidate.displayString() + u" for Paste and Match Style."_s;
    return std::nullopt;
}

} // namespace vavi::VaviShortcutCheck
