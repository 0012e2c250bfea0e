import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The permission to type: on X11 the server's XTest extension, shown as a drawn settings card
// with Terminal's switch on and the application's switch following the state, then what the
// permission is for and whether the server offers it. The X server cannot change while the flow
// runs, so the waiting form has no spinner.
Column {
    id: root

    required property QtObject welcome

    readonly property bool on: root.welcome.accessibilityOn

    WelcomeSettingsCard {
        objectName: "card"
        anchors.horizontalCenter: parent.horizontalCenter
        title: "X server › " + root.welcome.accessibilityName
        symbol: "accessibility"
        Accessible.role: Accessible.Graphic
        Accessible.name: "X server, " + root.welcome.accessibilityName + ", with the switch for Pellmar Clipboard"

        WelcomeCardRow {
            objectName: "terminalRow"

            Rectangle {
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                radius: 6
                color: Qt.rgba(42 / 255, 42 / 255, 44 / 255, 1)

                LineSymbol {
                    anchors.centerIn: parent
                    name: "terminal.fill"
                    size: 11
                    color: "white"
                }
            }
            Text {
                text: "Terminal"
                color: AppStyle.ink
                font.pixelSize: 13
            }
            Item {
                Layout.fillWidth: true
            }
            MockSwitch {
                on: true
            }
        }
        WelcomeAppRow {
            objectName: "appRow"
            highlighted: !root.on
            control: MockSwitch {
                objectName: "appSwitch"
                on: root.on
                pulse: !root.on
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
