import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The card that opens a settings page: the feature's 44-point colour tile (always in its
// colour), the page title, a wrapping description and the caller's control (the card's
// children) at the trailing end, on a raised module padded 14 all round.
Item {
    id: root

    property string symbol
    property color color: House.accent
    property string title
    property string detail
    default property alias control: controlSlot.data

    implicitWidth: 400
    implicitHeight: Math.max(tile.height, texts.implicitHeight, controlSlot.height) + 28
    width: parent ? parent.width : implicitWidth

    HouseModule {
        objectName: "surface"
        anchors.fill: parent
        radius: 21
        hovering: false
        lifted: true
    }

    Row {
        id: line
        x: 14
        width: Math.max(0, root.width - 28)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 14

        ColourTile {
            id: tile
            objectName: "tile"
            anchors.verticalCenter: parent.verticalCenter
            symbol: root.symbol
            color: root.color
            size: 44
            isOn: true
        }

        Column {
            id: texts
            objectName: "texts"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - tile.width - line.spacing
                               - (controlSlot.width > 0 ? controlSlot.width + line.spacing : 0))
            spacing: 2

            Text {
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 15
                font.weight: Font.DemiBold
                color: House.ink
            }

            Text {
                objectName: "detail"
                width: parent.width
                text: root.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: House.inkSecondary
            }
        }

        Item {
            id: controlSlot
            objectName: "control"
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
