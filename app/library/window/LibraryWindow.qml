import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Shell

// The library window: the application's main menu over the library's view. Its controller
// sizes and places it; closing it only hides it.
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
    color: LibraryStyle.windowBackground
    menuBar: MainMenuBar {
        mainMenu: libraryWindow.mainMenu
        window: libraryWindow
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
