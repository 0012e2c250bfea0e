#include "core/models/panel/VaviPanelKeyRouter.h"

using namespace Qt::StringLiterals;

namespace vavi::VaviPanelKeyRouter {

namespace {

using Key = VaviPanelKey::Case;
using Name = VaviKeyPress::Name::Case;

// ⌘ held without ⌃. ⌘⌃ combinations belong to the system and the field, not to the panel.
bool commandOnly(const VaviKeyPress &press)
{
    return press.command && !press.control;
}

// The shortcuts of the window itself, which must work whatever the panel is doing: even while
// input-method text is being composed or the preview is open.
std::optional<VaviPanelKeyRoute> windowShortcut(const VaviKeyPress &press)
{
    if (!commandOnly(press) || press.name.kind() != Name::character)
        return std::nullopt;
    const QString &text = press.name.text();
    if (!press.shift && !press.option) {
        if (text == u"q"_s || text == u"w"_s || text == u"h"_s || text == u"m"_s)
            return VaviPanelKeyRoute::close();
        if (text == u","_s)
            return VaviPanelKeyRoute::settings();
    }
    // ⇧⌘Q is the session's log-out chord; the panel leaves it alone.
    if (press.shift && text == u"q"_s)
        return VaviPanelKeyRoute::field();
    return std::nullopt;
}

// The digit of a one-character text "1" to "9".
std::optional<int> digit(const QString &text)
{
    if (text.size() != 1)
        return std::nullopt;
    const char16_t c = text.front().unicode();
    if (c < u'1' || c > u'9')
        return std::nullopt;
    return int(c - u'0');
}

VaviPanelKeyRoute commandCharacter(const VaviKeyPress &press, const Context &context)
{
    const QString &text = press.name.text();
    if (press.option)
        return VaviPanelKeyRoute::swallow();
    if (press.shift)
        return text == u"z"_s ? VaviPanelKeyRoute::edit(VaviEditCommand::redo) : VaviPanelKeyRoute::swallow();
    if (const std::optional<int> n = digit(text)) {
        if (context.mode != VaviPanelMode::browse)
            return VaviPanelKeyRoute::swallow();
        if (const std::optional<VaviPanelKey> key = VaviPanelKey::commandNumber(*n))
            return VaviPanelKeyRoute::panel(*key);
        return VaviPanelKeyRoute::swallow();
    }

    struct Letter {
        char16_t letter;
        Key key;
    };
    static constexpr Letter panelLetters[] = {
        {u'k', Key::commandK}, {u'p', Key::commandP}, {u'o', Key::commandO},
        {u'y', Key::commandY}, {u's', Key::commandS},
    };
    struct Edit {
        char16_t letter;
        VaviEditCommand command;
    };
    static constexpr Edit editLetters[] = {
        {u'x', VaviEditCommand::cut},
        {u'v', VaviEditCommand::paste},
        {u'a', VaviEditCommand::selectAll},
        {u'z', VaviEditCommand::undo},
    };
    if (text.size() != 1)
        return VaviPanelKeyRoute::swallow();
    const char16_t c = text.front().unicode();
    for (const Letter &entry : panelLetters) {
        if (entry.letter == c)
            return VaviPanelKeyRoute::panel(entry.key);
    }
    // ⌘C copies the search text while there is one, else the selected copy.
    if (c == u'c')
        return context.fieldEmpty ? VaviPanelKeyRoute::panel(Key::commandC)
                                  : VaviPanelKeyRoute::edit(VaviEditCommand::copy);
    for (const Edit &entry : editLetters) {
        if (entry.letter == c)
            return VaviPanelKeyRoute::edit(entry.command);
    }
    return VaviPanelKeyRoute::swallow();
}

// The table by key name. ⌥ and ⌃ play no part here, so ⌃↑ moves like ↑.
VaviPanelKeyRoute byName(const VaviKeyPress &press, const Context &context)
{
    switch (press.name.kind()) {
    case Name::up: return VaviPanelKeyRoute::panel(press.shift ? Key::shiftUp : Key::up);
    case Name::down: return VaviPanelKeyRoute::panel(press.shift ? Key::shiftDown : Key::down);
    case Name::left:
    case Name::right:
    case Name::forwardDelete: return VaviPanelKeyRoute::field();
    case Name::escape: return VaviPanelKeyRoute::panel(Key::escape);
    case Name::returnKey:
    case Name::enter:
        return VaviPanelKeyRoute::panel(press.command ? Key::commandReturn
                                        : press.shift ? Key::shiftReturn
                                                      : Key::returnKey);
    case Name::delete_:
        if (press.command)
            return VaviPanelKeyRoute::panel(Key::commandDelete);
        return context.fieldEmpty ? VaviPanelKeyRoute::panel(Key::deleteOnEmpty) : VaviPanelKeyRoute::field();
    case Name::tab:
        if (press.command)
            return VaviPanelKeyRoute::swallow();
        return VaviPanelKeyRoute::panel(press.shift ? Key::shiftTab : Key::tab);
    case Name::space:
        if (press.command)
            return VaviPanelKeyRoute::swallow();
        // Space previews the selection only while there is no search text it could belong to.
        if (context.mode == VaviPanelMode::browse && context.fieldEmpty)
            return VaviPanelKeyRoute::panel(Key::space);
        return VaviPanelKeyRoute::field();
    case Name::character:
        return commandOnly(press) ? commandCharacter(press, context) : VaviPanelKeyRoute::field();
    }
    return VaviPanelKeyRoute::swallow();
}

} // namespace

VaviPanelKeyRoute route(const VaviKeyPress &press, const Context &context)
{
    const Name name = press.name.kind();
    if (context.quickLookOpen && !press.command && (name == Name::escape || name == Name::space))
        return VaviPanelKeyRoute::closeQuickLook();
    if (const std::optional<VaviPanelKeyRoute> shortcut = windowShortcut(press))
        return *shortcut;
    // Uncommitted input-method text owns every key without ⌘, Escape and Return included.
    if (context.composing && !press.command)
        return VaviPanelKeyRoute::field();
    return byName(press, context);
}

} // namespace vavi::VaviPanelKeyRouter
