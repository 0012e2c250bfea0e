import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The permission to type: on X11 the server's XTest extension. No settings pane is drawn, since
// this desktop has none for it: the card shows the extension and whether the server offers it,
// and what Pellmar Clipboard then does when a copy is chosen. The X server cannot change while
// the flow runs, so the waiting form has no spinner.
Column {
    id: root

    required property QtObject welcome

    readonly property bool on: root.welcome.accessibilityOn
    // What choosing a copy does: typed into the app, or copied for the person to paste.
    readonly property string pasting: root.on ? "Types Ctrl+V" : "Copies on Return"

    WelcomeSettingsCard {
        objectName: "card"
        anchors.horizontalCenter: parent.horizontalCenter
        title: "X server"
        symbol: "keyboard"
        Accessible.role: Accessible.Graphic
        Accessible.name: "The X server’s " + root.welcome.accessibilityName + " extension: "
                         + extensionState.text + ". Pellmar Clipboard " + root.pasting.toLowerCase()

        WelcomeCardRow {
            objectName: "extensionRow"

            Rectangle {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                radius: 6
                color: Qt.rgba(42 / 255, 42 / 255, 44 / 255, 1)

                LineSymbol {
                    anchors.centerIn: parent
                    name: "keyboard"
                    size: 12
                    color: "white"
                }
            }
            Text {
                text: root.welcome.accessibilityName + " extension"
                color: AppStyle.ink
                font.pixelSize: 13
            }
            Item {
                Layout.fillWidth: true
            }
            Text {
                id: extensionState
                objectName: "extensionState"
                text: root.on ? "Offered" : "Not offered"
                color: root.on ? AppStyle.greenText : AppStyle.inkSecondary
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
        WelcomeAppRow {
            objectName: "appRow"
            highlighted: !root.on
            control: Text {
                objectName: "pasteWord"
                text: root.pasting
                color: AppStyle.inkSecondary
                font.pixelSize: 13
            }
        }
    }
    WelcomeTitle {
        objectName: "title"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 22
        text: "Let Pellmar Clipboard paste for you"
    }
    WelcomeText {
        objectName: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        maxWidth: Math.min(420, root.width)
        text: "Pellmar Clipboard types Ctrl+V into the app you were in through the X server’s "
              + root.welcome.accessibilityName + " extension. Without it, Return copies and you press Ctrl+V."
    }
    // Either form replaces the other.
    Loader {
        objectName: "status"
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: root.on ? allowed : waiting
    }

    Component {
        id: allowed

        WelcomeStatus {
            maxWidth: root.width
            text: "Allowed"
            ok: true
        }
    }
    Component {
        id: waiting

        WelcomeStatus {
            maxWidth: root.width
            text: "Your X server has no " + root.welcome.accessibilityName + " extension"
        }
    }
}
