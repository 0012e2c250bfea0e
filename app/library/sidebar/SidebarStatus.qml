import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// The sidebar's foot: whether copies are being saved, with the control that fits (the pause
// menu, "Resume" or "Allow…"), and the row that opens the settings.
Item {
    id: root

    required property SidebarStatusModel statusModel

    implicitHeight: column.implicitHeight + 10 + 8

    // The half-minute refresh runs only while the status is on screen.
    Binding {
        target: root.statusModel
        property: "shown"
        value: root.visible && root.width > 0 && root.Window.window !== null && root.Window.window.visible
    }

    Rectangle {
        width: parent.width
        height: 0.5
        color: AppStyle.hairline
    }

    Column {
        id: column
        y: 10
        width: parent.width
        spacing: 4

        Item {
            id: statusLine
            objectName: "statusLine"
            // An engine's problem is a sentence or two: it takes the line's whole width, as
            // many lines as it needs, and the control goes under it.
            readonly property bool sentence: root.statusModel.problem
            x: 12
            width: parent.width - 24
            height: sentence ? statusText.implicitHeight + 4 + control.height : 28

            Rectangle {
                id: dot
                objectName: "dot"
                width: 7
                height: 7
                radius: 3.5
                y: statusLine.sentence ? (statusText.font.pixelSize + 2 - height) / 2 + 1 : (28 - height) / 2
                color: root.statusModel.dot === "orange" ? AppStyle.orange
                     : root.statusModel.dot === "grey" ? AppStyle.glyphMuted : AppStyle.green
            }
            Text {
                id: statusText
                objectName: "statusText"
                x: dot.width + 8
                width: Math.max(0, (statusLine.sentence ? parent.width : control.x - 4) - x)
                y: statusLine.sentence ? 0 : (28 - height) / 2
                text: root.statusModel.text
                textFormat: Text.PlainText
                wrapMode: statusLine.sentence ? Text.Wrap : Text.NoWrap
                maximumLineCount: statusLine.sentence ? 8 : 1
                elide: Text.ElideRight
                font.pixelSize: 12
                color: AppStyle.inkTertiary
            }
            Loader {
                id: control
                objectName: "control"
                x: parent.width - width
                y: statusLine.sentence ? statusText.height + 4 : (28 - height) / 2
                sourceComponent: root.statusModel.control === "resume" ? resumeButton
                               : root.statusModel.control === "allow" ? allowButton : pauseMenu
            }
        }

        SidebarRow {
            objectName: "settingsRow"
            x: 10
            width: parent.width - 20
            title: "Settings"
            hint: root.statusModel.settingsHint
            glyph: Component {
                Item {
                    LineSymbol {
                        anchors.centerIn: parent
                        name: "gearshape"
                        size: 13
                        color: AppStyle.inkSecondary
                    }
                }
            }
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: root.statusModel.settingsHelp
            onClicked: root.statusModel.openSettings()
        }
    }

    component CapsuleLabel: Item {
        id: capsule
        property string title
        property string symbol
        implicitWidth: label.implicitWidth + 22
        implicitHeight: 28
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(AppStyle.controlFill.r, AppStyle.controlFill.g, AppStyle.controlFill.b,
                           AppStyle.controlFill.a * 0.75)
            border.width: 0.5
            border.color: AppStyle.strokeSoft
        }
        Row {
            id: label
            anchors.centerIn: parent
            spacing: 6
            LineSymbol {
                anchors.verticalCenter: parent.verticalCenter
                visible: capsule.symbol !== ""
                name: capsule.symbol
                size: 9
                color: AppStyle.inkSecondary
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: capsule.title
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.Medium
                color: AppStyle.inkSecondary
            }
        }
    }

    Component {
        id: resumeButton
        PressFade {
            objectName: "resume"
            contentItem: CapsuleLabel { title: "Resume"; symbol: "play.fill" }
            onClicked: root.statusModel.resume()
        }
    }
    Component {
        id: allowButton
        PressFade {
            objectName: "allow"
            contentItem: CapsuleLabel { title: "Allow\u2026"; symbol: "" }
            onClicked: root.statusModel.allow()
        }
    }
    Component {
        id: pauseMenu
        MenuButton {
            objectName: "pause"
            contentItem: CapsuleLabel { title: "Pause"; symbol: "pause.fill" }
            items: function () {
                return [
                    { title: "Pause for 1 Hour", action: function () { root.statusModel.pauseForAnHour() } },
                    { title: "Pause Until Tomorrow", action: function () { root.statusModel.pauseUntilTomorrow() } },
                    { title: "Pause Until I Resume", action: function () { root.statusModel.pauseUntilResumed() } }
                ]
            }
        }
    }
}
