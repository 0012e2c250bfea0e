/*
 * Works out a row's look from its state and its item alone, keeping nothing between calls.
 */
#include "app/panel/list/PanelRowLook.h"

namespace app {

PanelRowLook PanelRowLook::of(const State &state)
{
    PanelRowLook look;
    look.onAccent = state.selected && !state.stacking;
    if (state.stackNumber)
        look.trailing = Trailing::stackNumber;
    else if (state.hovered && state.offersCopy)
        look.trailing = Trailing::copyButton;
    else if (state.number)
        look.trailing = Trailing::shortcut;

    // A stack number outranks selection here, so a selected row that is stacked keeps the stacked
    // background.
    if (state.stackNumber)
        look.background = Background::stacked;
    else if (state.selected)
        look.background = state.stacking ? Background::control : Background::accent;
    return look;
}

bool PanelRowLook::showsGlyph(const vavi::VaviItem &item, bool showsAppIcons)
{
    // A missing appID matters for links alone: a text without one still answers true while the
    // setting is on.
    return showsAppIcons && !(item.kind == vavi::VaviKind::link && !item.appID);
}

PanelRowLook::TitleFont PanelRowLook::titleFont(const vavi::VaviItem &item)
{
    switch (item.kind) {
    case vavi::VaviKind::color:
        return TitleFont::colour;
    case vavi::VaviKind::code:
        return TitleFont::code;
    default:
        return TitleFont::title;
    }
}

} // namespace app
