#include "app/shell/VaviShortcutActions.h"

namespace app {

namespace {

void run(const std::function<void()> &action)
{
    if (action)
        action();
}

bool ask(const std::function<bool()> &question)
{
    return question && question();
}

} // namespace

void VaviShortcutActions::handle(VaviHotKeys::Which which) const
{
    switch (which) {
    case VaviHotKeys::Which::panel:
        // A panel still fading out counts as closed, so the shortcut brings it back.
        run(ask(panelIsShown) ? dismissPanel : showPanel);
        break;
    case VaviHotKeys::Which::library: run(showLibrary); break;
    case VaviHotKeys::Which::pause: run(ask(isPaused) ? resume : pauseUntilResumed); break;
    }
}

} // namespace app
