#pragma once

#include <functional>
#include <optional>

namespace app {

// The shell's hooks into the windows and helpers that other parts of the application build: the
// library, welcome and settings windows, the panel's preview scratch folder and the shortcut
// recorder. The shell calls them from the start-up order, the menu, a reopen and quitting; a
// hook left unset does nothing, so the shell runs before those windows exist. Main thread only.
struct ShellWindows {
    enum class SettingsPage { about, privacy };
    enum class Sharing { none, readOnly };

    std::function<void()> showLibrary;
    std::function<void()> showWelcome;
    // No page keeps the page shown last.
    std::function<void(std::optional<SettingsPage>)> showSettings;
    // Hides every window of the application (the menu's "Hide Pellmar Clipboard").
    std::function<void()> hideAll;
    // The panel's and the library's windows, each only once it has been made. X11 offers no
    // way to keep a window out of screen sharing, so today's windows answer that they cannot.
    std::function<void(Sharing)> applyScreenSharing;
    // Deletes the preview scratch folder an earlier run may have left.
    std::function<void()> removeQuickLookFolder;

    // The shortcut recorder's two hooks: while a shortcut is recorded, the global shortcuts are
    // released so the keys pressed reach the recorder; afterwards they are applied again.
    struct RecorderHooks {
        std::function<void()> onRecordingStart;
        std::function<void()> onRecordingEnd;
    };
    std::function<void(RecorderHooks)> installRecorderHooks;
};

} // namespace app
