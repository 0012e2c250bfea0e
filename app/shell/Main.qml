import QtQuick
import QtQuick.Controls

// The main window until the library and welcome windows take its place.
ApplicationWindow {
    id: root

    required property QtObject mainMenu

    width: 640
    height: 420
    title: "Pellmar Clipboard"
    menuBar: MainMenuBar {
        mainMenu: root.mainMenu
        window: root
    }
}
