import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Pellmar.Settings
import Pellmar.Common

// The field every global shortcut is set with: the stored shortcut as key caps, "Off" when
// there is none. A click records the next chord (see ShortcutRecording); the "xmark" after the
// caps turns the shortcut off when `canClear`. A refusal shows in red before the field, else an
// advice about the stored shortcut in grey.
Row {
    id: root

    property alias engine: recording.engine
    property alias slot: recording.slot
    property alias recorders: recording.recorders
    property bool canClear: false
    readonly property alias recording: recording.recording

    spacing: 8

    ShortcutRecording {
        id: recording
        objectName: "recording"
        width: 0
        height: 0
    }

    Text {
        objectName: "message"
        anchors.verticalCenter: parent.verticalCenter
        visible: text !== ""
        text: recording.problem !== "" ? recording.problem : recording.advisory
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
        color: recording.problem !== "" ? AppStyle.red : AppStyle.inkTertiary
    }

    T.AbstractButton {
        id: field
        objectName: "field"
        anchors.verticalCenter: parent.verticalCenter
        padding: 0
        leftPadding: 5
        rightPadding: clear.visible ? 4 : 5
        focusPolicy: Qt.NoFocus
        implicitWidth: leftPadding + content.implicitWidth + rightPadding
        implicitHeight: 26
        Accessible.role: Accessible.Button
        Accessible.name: recording.recording ? "Type a shortcut…" : (recording.isSet ? recording.caps.join(" ") : "Off")
        Basic.ToolTip.visible: hovered
        Basic.ToolTip.delay: 700
        Basic.ToolTip.text: "Click, then type the new keys"
        hoverEnabled: true
        onClicked: recording.toggle()

        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 1
                anchors.bottomMargin: -1
                radius: 7
                color: Qt.rgba(0, 0, 0, 0.06)
            }
            Rectangle {
                objectName: "face"
                anchors.fill: parent
                radius: 7
                color: AppStyle.buttonFill
                border.width: 0.5
                border.color: recording.recording ? Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b, 0.6) : AppStyle.buttonStroke
            }
            Rectangle {
                objectName: "ring"
                visible: recording.recording
                anchors.fill: parent
                anchors.margins: -1.5
                radius: 8.5
                color: "transparent"
                border.width: 3
                border.color: AppStyle.focusTint
            }
        }
        contentItem: Item {
            Row {
                id: content
                anchors.verticalCenter: parent.verticalCenter
                spacing: 3

                Text {
                    objectName: "prompt"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: recording.recording || !recording.isSet
                    leftPadding: recording.recording ? 4 : 6
                    rightPadding: leftPadding
                    text: recording.recording ? "Type a shortcut…" : "Off"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: recording.recording ? AppStyle.accentText : AppStyle.inkTertiary
                }
                Repeater {
                    objectName: "caps"
                    model: recording.recording ? [] : recording.caps
                    delegate: KeyCapLabel {
                        required property string modelData
                        required property int index
                        objectName: "cap" + index
                        anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                        text: modelData
                    }
                }
                T.AbstractButton {
                    id: clear
                    objectName: "clear"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: root.canClear && recording.isSet && !recording.recording
                    padding: 0
                    focusPolicy: Qt.NoFocus
                    implicitWidth: 18
                    implicitHeight: 18
                    hoverEnabled: true
                    Accessible.role: Accessible.Button
                    Accessible.name: "Turn off the shortcut"
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.delay: 700
                    Basic.ToolTip.text: "Turn Off"
                    // Only the round area takes the click; it never starts recording.
                    containmentMask: QtObject {
                        function contains(point: point): bool {
                            const dx = point.x - 9
                            const dy = point.y - 9
                            return dx * dx + dy * dy <= 81
                        }
                    }
                    onClicked: recording.clear()

                    contentItem: LineSymbol {
                        name: "xmark"
                        size: 9
                        color: AppStyle.glyphMuted
                    }
                }
            }
        }
    }
}
