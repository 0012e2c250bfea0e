import QtQuick
import QtQuick.Controls
import Pellmar.Settings
import Pellmar.Shell
import Pellmar.Common

// The settings window: the application's main menu over the settings view. Its controller sizes
// and places it. Closing it only hides it; only while the application quits does a close end it.
ApplicationWindow {
    id: settingsWindow

    required property QtObject controller
    required property QtObject router
    required property QtObject engine
    required property QtObject context
    required property QtObject mainMenu
    required property QtObject recorders

    title: "Pellmar Clipboard Settings"
    minimumWidth: 760
    minimumHeight: 520
    color: AppStyle.settingsBackground
    onClosing: close => {
        if (settingsWindow.controller.quitting)
            return
        close.accepted = false
        settingsWindow.hide()
    }
    menuBar: MainMenuBar {
        mainMenu: settingsWindow.mainMenu
        window: settingsWindow
        barColour: AppStyle.settingsBackground
        textColour: AppStyle.ink
        captionColour: AppStyle.inkTertiary
        menuColour: AppStyle.cardFill
        strokeColour: AppStyle.strokeStrong
        highlightColour: AppStyle.accent
    }

    VaviSettingsView {
        objectName: "settingsView"
        anchors.fill: parent
        router: settingsWindow.router
        engine: settingsWindow.engine
        context: settingsWindow.context
        recorders: settingsWindow.recorders
        onRestoreDefaults: settingsWindow.controller.restoreDefaultShortcuts()
    }
}
