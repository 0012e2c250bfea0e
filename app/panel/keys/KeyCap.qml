import QtQuick
import Pellmar.Panel
import Pellmar.Common

// A key cap showing a key's name as a Linux user reads it; never smaller than 22 × 22.
Item {
    id: root

    property string text

    implicitWidth: Math.max(22, label.implicitWidth + 12)
    implicitHeight: Math.max(22, label.implicitHeight)

    // A hard one-point edge below the cap.
    Rectangle {
        anchors.fill: cap
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: 6
        color: Qt.rgba(0, 0, 0, 0.08)
    }
    Rectangle {
        id: cap
        objectName: "cap"
        anchors.fill: parent
        radius: 6
        color: GlassStyle.keyCapBackground
        border.width: GlassStyle.hairline
        border.color: GlassStyle.keyCapBorder
    }
    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        text: KeyCaption.text(root.text)
        textFormat: Text.PlainText
        font.pixelSize: 12
        font.weight: Font.DemiBold
        color: GlassStyle.secondaryText
    }
}
