import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The consent to read other programs' copies, as a drawn settings row with an "Ask" / "Allow"
// pop-up, then why it is asked and whether it is given. X11 never asks, so the flow passes over
// this step unless the access reads otherwise.
Column {
    id: root

    required property QtObject welcome

    readonly property bool allowed: root.welcome.clipboardAllowed

    WelcomeSettingsCard {
        objectName: "card"
        anchors.horizontalCenter: parent.horizontalCenter
        title: "Privacy & Security › Paste from Other Apps"
        symbol: "doc.on.clipboard"
        Accessible.role: Accessible.Graphic
        Accessible.name: "System Settings, Paste from Other Apps, with Pellmar Clipboard"

        WelcomeAppRow {
            objectName: "appRow"
            first: true
            // A pop-up button's look, its focus ring always drawn 0 to 4 outside it.
            control: Item {
                objectName: "popup"
                implicitWidth: choice.implicitWidth + 16
                implicitHeight: 26

                Rectangle {
                    objectName: "ring"
                    x: -4
                    y: -4
                    width: parent.width + 8
                    height: parent.height + 8
                    radius: 11
                    color: "transparent"
                    border.width: 4
                    border.color: AppStyle.focusTint
                }
                Rectangle {
                    y: 1
                    width: parent.width
                    height: parent.height
                    radius: 7
                    color: Qt.rgba(0, 0, 0, 0.08)
                }
                Rectangle {
                    anchors.fill: parent
                    radius: 7
                    color: AppStyle.buttonFill
                    border.width: 0.5
                    border.color: AppStyle.buttonStroke
                }
                Row {
                    id: choice
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Text {
                        objectName: "choice"
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.allowed ? "Allow" : "Ask"
                        color: AppStyle.ink
                        font.pixelSize: 13
                    }
                    LineSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "chevron.up.chevron.down"
                        size: 9
                        color: AppStyle.inkTertiary
                    }
                }
            }
        }
    }
    WelcomeTitle {
        objectName: "title"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 22
        text: "Let Pellmar Clipboard see what you copy"
    }
    WelcomeText {
        objectName: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        maxWidth: Math.min(420, root.width)
        text: KeyCaption.text("macOS asks before an app reads what other apps copy. Choose Allow for Pellmar Clipboard "
                              + "so it can keep your history. Nothing leaves this Mac.")
    }
    // Either form replaces the other.
    Loader {
        objectName: "status"
        anchors.horizontalCenter: parent.horizontalCenter
        sourceComponent: root.allowed ? allowedStatus : askStatus
    }

    Component {
        id: allowedStatus

        WelcomeStatus {
            maxWidth: root.width
            text: "Allowed"
            ok: true
        }
    }
    Component {
        id: askStatus

        WelcomeStatus {
            maxWidth: root.width
            text: "Open System Settings, then choose Allow for Pellmar Clipboard"
        }
    }
}
