import QtQuick
import Pellmar.House

// One line of a feature list, 50 points high on a module surface: a 28-point tile in `color`
// holding `symbol` (or the row's children instead), then the title and a one-line detail, each
// cut at its end when long. Read out as one element with both texts.
Item {
    id: root

    property color color: House.accent
    property string symbol
    property string title
    property string detail
    default property alias tile: customTile.data

    implicitHeight: 50
    height: 50

    Accessible.role: Accessible.StaticText
    Accessible.name: root.title + ", " + root.detail

    HouseModule {
        anchors.fill: parent
        radius: 16
        hovering: false
        pressed: false
        lifted: true
    }

    Row {
        anchors.fill: parent
        anchors.leftMargin: 11
        anchors.rightMargin: 11
        spacing: 11

        Item {
            objectName: "tile"
            width: 28
            height: 28
            anchors.verticalCenter: parent.verticalCenter
            Accessible.ignored: true

            Rectangle {
                anchors.fill: parent
                radius: 7
                color: root.color
            }

            HouseFeatureSymbol {
                anchors.centerIn: parent
                visible: customTile.children.length === 0
                name: root.symbol
            }

            Item {
                id: customTile
                anchors.fill: parent
            }

            TopEdgeHighlight {
                anchors.fill: parent
                radius: 7
                color: Qt.rgba(1, 1, 1, 0.3)
            }
        }

        Column {
            objectName: "texts"
            anchors.verticalCenter: parent.verticalCenter
            width: parent.width - 28 - parent.spacing
            spacing: 1

            Text {
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: House.ink
                Accessible.ignored: true
            }

            Text {
                objectName: "detail"
                width: parent.width
                text: root.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: House.inkSecondary
                Accessible.ignored: true
            }
        }
    }
}
