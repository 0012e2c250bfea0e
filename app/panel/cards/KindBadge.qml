import QtQuick
import Pellmar.Panel

// A small capsule label, neutral or (`tinted`) in the accent; takes no clicks.
Rectangle {
    id: root

    property string title
    property string symbol
    property bool tinted: false

    readonly property color foreground: tinted ? PanelStyle.accentText : PanelStyle.secondaryText

    implicitHeight: 22
    implicitWidth: row.implicitWidth + 18
    radius: height / 2
    color: tinted ? PanelStyle.accentFill : PanelStyle.controlFill

    Row {
        id: row
        anchors.centerIn: parent
        spacing: 5

        PanelSymbol {
            objectName: "symbol"
            anchors.verticalCenter: parent.verticalCenter
            visible: root.symbol !== ""
            name: root.symbol
            size: 10.5
            color: root.foreground
        }
        Text {
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: PanelStyle.pillFont
            color: root.foreground
        }
    }
}
