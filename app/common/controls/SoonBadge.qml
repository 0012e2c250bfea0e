import QtQuick
import Pellmar.Common

// A small accent badge beside a row's title ("1.1" for what is not there yet).
Rectangle {
    property alias text: label.text

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: 7
    color: AppStyle.accentTint

    Text {
        id: label
        objectName: "label"
        anchors.centerIn: parent
        textFormat: Text.PlainText
        font.pixelSize: 11 // 10.5 points, rounded as the palette rounds its fonts
        font.weight: Font.Bold
        color: AppStyle.accentText
    }
}
