/*
 * Decides what a click or a session should do from the open flag and the stamp of the last close.
 * The step methods change nothing: the caller acts, then reports the outcome through opened and
 * closed.
 */
#include "kit/widgets/menubar/MenuBarClickRules.h"

namespace kit {

bool MenuBarClickRules::closedByRecentClick(double now) const
{
    // With a close stamped at 10.0, a click at 10.3 is swallowed and one at 10.5 opens the panel.
    return closedByClickAt && now - *closedByClickAt < clickWindow;
}

MenuBarClickRules::Step MenuBarClickRules::stepForClick(double now) const
{
    if (isOpen)
        return Step::close;
    return closedByRecentClick(now) ? Step::none : Step::open;
}

MenuBarClickRules::Step MenuBarClickRules::stepForSessionBegin(double now) const
{
    if (isOpen)
        return Step::endSession;
    return closedByRecentClick(now) ? Step::endSession : Step::open;
}

MenuBarClickRules::Step MenuBarClickRules::stepForSessionEnd(bool pointerInPanel, bool mouseDown) const
{
    // Only a button held down inside the panel keeps it open; a pointer resting there with the
    // button up does not.
    return isOpen && !(pointerInPanel && mouseDown) ? Step::close : Step::none;
}

void MenuBarClickRules::opened()
{
    isOpen = true;
}

void MenuBarClickRules::closed(Buttons buttons, double now)
{
    if (!isOpen)
        return;
    isOpen = false;
    if (buttons == Buttons::down)
        closedByClickAt = now;
}

} // namespace kit
