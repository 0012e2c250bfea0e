#pragma once

#include "app/common/ShellWindows.h"

#include <memory>
#include <optional>

class QObject;
class QQmlEngine;
class QWindow;

namespace app {

class ViewPictures;

// What the library window asks of the application around it: the QML engine it shares with
// the settings and welcome windows, the main menu for its menu bar, the rows' pictures, the
// settings window, stepping this application's windows aside, and the taskbar policy for a
// window just shown. The shell answers with its windows, tests and benchmarks with a fake.
// Main thread only.
class LibraryHost {
public:
    virtual ~LibraryHost() = default;

    // Asked when the window's view is built and when a save dialog is first needed.
    virtual QQmlEngine &qmlEngine() = 0;
    // The application's main menu; may be null.
    virtual QObject *mainMenu() = 0;
    // The pictures the QML engine's image provider draws the rows from, asked once the engine
    // is there; null draws rows without them.
    virtual ViewPictures *pictures() = 0;
    // No page keeps the page shown last.
    virtual void openSettings(std::optional<ShellWindows::SettingsPage> page) = 0;
    // Every window of this application, the panel included, so that the front goes back.
    virtual void hideOurWindows() = 0;
    virtual void adopt(QWindow &window) = 0;

    // The window on its own: a QML engine of its own, made when first asked, no menu, no
    // pictures, and nothing done for the rest. The library window's own when it is given none.
    static std::unique_ptr<LibraryHost> alone();
};

} // namespace app
