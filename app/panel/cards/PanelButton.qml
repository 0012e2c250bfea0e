import QtQuick
import Pellmar.Panel

// A capsule push button: symbol, title, key hint and trailing symbol, 7 apart, each when given.
// `primary` fills it with the accent. Runs `clicked`; the key hint is text only.
PressFade {
    id: root

    property string title
    property string key
    property string symbol
    property string trailingSymbol
    property bool primary: false

    readonly property color foreground: primary ? PanelStyle.selectedText : PanelStyle.primaryText

    implicitHeight: 32
    implicitWidth: row.implicitWidth + 28

    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        color: root.primary ? PanelStyle.accent : PanelStyle.controlFill
    }

    contentItem: Item {
        Row {
            id: row
            objectName: "row"
            anchors.centerIn: parent
            spacing: 7

            PanelSymbol {
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol !== ""
                name: root.symbol
                size: 11
                color: root.foreground
            }
            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: PanelStyle.menuFont
                color: root.foreground
            }
            Text {
                objectName: "key"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.key !== ""
                text: KeyCaption.text(root.key)
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: PanelStyle.smallButtonFont
                color: root.foreground
                opacity: root.primary ? 0.92 : 0.72
            }
            PanelSymbol {
                objectName: "trailingSymbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.trailingSymbol !== ""
                name: root.trailingSymbol
                size: 10
                color: root.foreground
            }
        }
    }
}
