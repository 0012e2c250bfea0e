import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// "Actions ⌘K": opens the selected copy's menu of every command at the pointer, on a click and
// on each new request of the window's keys (`ui.showActions`); the request found when the
// button is made opens nothing.
PressFade {
    id: root

    required property LibraryDetailModel detail
    // The window's UI state; without one only a click opens the menu.
    property QtObject ui: null

    implicitWidth: label.implicitWidth + 28
    implicitHeight: 32
    Accessible.role: Accessible.Button
    Accessible.name: "Actions"

    function showMenu() {
        menu.openFor(0)
    }

    onClicked: root.showMenu()

    Connections {
        target: root.ui
        ignoreUnknownSignals: true
        function onShowActionsChanged() {
            root.showMenu()
        }
    }

    background: Rectangle {
        radius: height / 2
        color: AppStyle.controlFill
    }
    contentItem: Item {
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 7

            Text {
                text: "Actions"
                textFormat: Text.PlainText
                font: AppStyle.buttonFont
                color: AppStyle.ink
            }
            Text {
                text: KeyCaption.text("⌘K")
                textFormat: Text.PlainText
                font: AppStyle.buttonKeyFont
                color: AppStyle.ink
                opacity: 0.72
            }
        }
    }

    LibraryItemMenu {
        id: menu
        objectName: "actionsMenu"
        listModel: root.detail
    }
}
