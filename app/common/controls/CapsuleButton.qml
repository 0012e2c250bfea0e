import QtQuick
import Pellmar.Common

// The capsule push button both palettes draw: symbol, title, key hint and trailing symbol, 7
// apart, each when given, 14 in from either end unless the row asks for less, and 32 high, at its ideal width. The palette's
// button (PanelButton, AppButton) sets the fill, the colours and the fonts. Runs `clicked`;
// the key hint is text only.
PressFade {
    id: root

    property string title
    // Read out by its title, else by its tool tip when it shows a symbol alone.
    Accessible.name: title !== "" ? title : toolTip
    property string key
    property string symbol
    property string trailingSymbol

    property color fill
    property color foreground
    property font titleFont
    property font keyFont
    property real keyOpacity: 0.72
    property real symbolSize: 12
    // The room left and right of the content together; rows short of room ask for less.
    property real sidePadding: 28

    implicitHeight: 32
    implicitWidth: row.implicitWidth + sidePadding

    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        color: root.fill
    }

    contentItem: Item {
        Row {
            id: row
            objectName: "row"
            anchors.centerIn: parent
            spacing: 7

            LineSymbol {
                objectName: "symbol"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.symbol !== ""
                name: root.symbol
                size: root.symbolSize
                color: root.foreground
            }
            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: root.titleFont
                color: root.foreground
            }
            Text {
                objectName: "key"
                anchors.verticalCenter: parent.verticalCenter
                visible: root.key !== ""
                text: KeyCaption.text(root.key)
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: root.keyFont
                color: root.foreground
                opacity: root.keyOpacity
            }
            LineSymbol {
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
