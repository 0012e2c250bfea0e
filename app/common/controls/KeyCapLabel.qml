import QtQuick
import Pellmar.Common

// A small key cap showing a key as a Linux user reads it ("⌘F" reads "Ctrl+F"), at least 20 × 20
// and a single key is a square cap. `muted` is the quiet variant.
Item {
    id: root

    property string text
    property bool muted: false

    // A single key is a square cap, however wide its letter.
    readonly property bool single: label.text.length === 1
    // A screen reader reads the key as it is written on the keyboard.
    Accessible.role: Accessible.StaticText
    Accessible.name: label.text
    implicitWidth: Math.max(20, label.implicitWidth + 10)
    implicitHeight: Math.max(20, label.implicitHeight, single ? label.implicitWidth + 10 : 0)

    Rectangle {
        objectName: "cap"
        anchors.fill: parent
        radius: 5
        color: root.muted ? AppStyle.controlFill : AppStyle.keyCapFill
    }
    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: KeyCaption.text(root.text)
        textFormat: Text.PlainText
        maximumLineCount: 1
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: root.muted ? AppStyle.inkSecondary : AppStyle.ink
    }
}
