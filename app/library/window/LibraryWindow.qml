import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Shell
import Pellmar.Common

// The library window: the application's main menu over the library's view. Its controller
// sizes and places it. Closing it only hides it: the window, its drawing surface and its state
// stay for the next show; only while the application quits does a close end it, as quitting
// waits for every window to accept its close.
ApplicationWindow {
    id: libraryWindow

    required property QtObject controller
    required property QtObject model
    required property QtObject ui
    required property QtObject actions
    required property QtObject mainMenu

    title: "Pellmar Clipboard"
    minimumWidth: 900
    minimumHeight: 560
    color: AppStyle.windowBackground
    onClosing: close => {
        if (libraryWindow.controller.quitting)
            return
        close.accepted = false
        libraryWindow.hide()
    }
    menuBar: MainMenuBar {
        mainMenu: libraryWindow.mainMenu
        window: libraryWindow
        barColour: AppStyle.windowBackground
        textColour: AppStyle.ink
        captionColour: AppStyle.inkTertiary
        menuColour: AppStyle.cardFill
        strokeColour: AppStyle.strokeStrong
        highlightColour: AppStyle.accent
    }

    LibraryView {
        objectName: "libraryView"
        anchors.fill: parent
        controller: libraryWindow.controller
        model: libraryWindow.model
        ui: libraryWindow.ui
        actions: libraryWindow.actions
    }
}
