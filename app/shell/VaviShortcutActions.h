#pragma once

#include "app/shell/VaviHotKeys.h"

#include <functional>

namespace app {

// What each hot key does, given the windows and the engine by the start-up order as closures:
// the panel shortcut toggles the panel, the library shortcut shows the library window, the
// pause shortcut pauses capture until resumed or resumes it.
struct VaviShortcutActions {
    // The panel window exists, is visible and is not fading out.
    std::function<bool()> panelIsShown;
    std::function<void()> dismissPanel;
    std::function<void()> showPanel;
    std::function<void()> showLibrary;
    std::function<bool()> isPaused;
    std::function<void()> resume;
    std::function<void()> pauseUntilResumed;

    // An action left unset does nothing.
    void handle(VaviHotKeys::Which which) const;
};

} // namespace app
