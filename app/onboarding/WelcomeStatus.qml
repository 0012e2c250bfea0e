import QtQuick
import Pellmar.Common

// A one-line status pill 30 high, 16 below what is above it. Done (`ok`): a check mark and the
// text in medium green on the green tint; waiting: the text alone in the secondary ink on the
// control fill at 0.82. A text too long for `maxWidth` stays on one line and is cut short.
Item {
    id: root

    property string text
    property bool ok: false
    property real maxWidth: parent ? parent.width : 10000

    readonly property color foreground: ok ? AppStyle.greenText : AppStyle.inkSecondary

    // The check mark and the 7 after it, when shown.
    readonly property real lead: ok ? 12 + 7 : 0

    implicitWidth: Math.min(28 + lead + label.implicitWidth, maxWidth)
    implicitHeight: 16 + 30
    width: implicitWidth
    Accessible.role: Accessible.StaticText
    Accessible.name: root.text

    Rectangle {
        id: pill
        objectName: "pill"
        y: 16
        width: parent.width
        height: 30
        radius: 15
        color: root.ok ? AppStyle.greenTint
                       : Qt.rgba(AppStyle.controlFill.r, AppStyle.controlFill.g, AppStyle.controlFill.b,
                                 AppStyle.controlFill.a * 0.82)

        LineSymbol {
            objectName: "checkmark"
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            visible: root.ok
            name: "checkmark"
            size: 12
            color: root.foreground
        }
        Text {
            id: label
            objectName: "label"
            x: 14 + root.lead
            width: pill.width - 28 - root.lead
            anchors.verticalCenter: parent.verticalCenter
            text: root.text
            textFormat: Text.PlainText
            color: root.foreground
            font.pixelSize: 13
            font.weight: root.ok ? Font.Medium : Font.Normal
            maximumLineCount: 1
            elide: Text.ElideRight
        }
    }
}
