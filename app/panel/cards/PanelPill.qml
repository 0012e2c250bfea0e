import QtQuick
import Pellmar.Panel
import Pellmar.Common

// A capsule that shows whether it is on; clicking runs `clicked` and leaves `isOn` to the caller.
// An off pill draws no capsule but takes clicks over all of it.
PressFade {
    id: root

    property string title
    Accessible.name: title
    property string symbol
    property bool isOn: false

    readonly property color foreground: isOn ? GlassStyle.accentText : GlassStyle.secondaryText

    implicitHeight: 28
    implicitWidth: row.implicitWidth + 22

    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        color: root.isOn ? GlassStyle.accentFill : "transparent"
    }

    contentItem: Item {
        Row {
            id: row
            anchors.centerIn: parent
            spacing: 6

            LineSymbol {
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol !== ""
                width: 14
                name: root.symbol
                size: 12
                color: root.foreground
            }
            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: GlassStyle.buttonFont
                color: root.foreground
            }
        }
    }
}
