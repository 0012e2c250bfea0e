import QtQuick
import Pellmar.Library
import Pellmar.Common

// What an empty list says: a symbol, a title and a message that say why and what to do,
// centred in the free area and lifted 40 points above its middle.
Item {
    id: root

    required property LibraryListModel listModel

    Column {
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -20
        width: Math.min(parent.width, 320)
        spacing: 8

        LineSymbol {
            objectName: "symbol"
            anchors.horizontalCenter: parent.horizontalCenter
            name: root.listModel.emptySymbol
            size: 26
            color: AppStyle.inkTertiary
        }
        Text {
            objectName: "title"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: root.listModel.emptyTitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideMiddle
            font.pixelSize: 15
            font.weight: Font.DemiBold
            color: AppStyle.ink
        }
        Text {
            objectName: "message"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.listModel.emptyMessage
            textFormat: Text.PlainText
            // 12.5 points, rounded as the style tokens round.
            font.pixelSize: 13
            color: AppStyle.inkTertiary
        }
    }
}
