import QtQuick
import Pellmar.House
import Pellmar.Welcome
import Pellmar.Common

// A drawn pane of the desktop's settings, 400 wide: a header 40 high (a blue tile with `symbol`,
// the `title` on one line, a hairline below) over its rows. Its corners are rounded 14 with a
// half-point edge of black at 0.1 in either appearance; its shadow shows only through the card,
// never outside it, so only under the see-through dark fill.
Item {
    id: root

    property string title
    property string symbol
    default property alias rows: column.data

    implicitWidth: 400
    implicitHeight: 40 + column.implicitHeight
    width: implicitWidth
    height: implicitHeight

    // The last row rounds its wash to the card's corners.
    function roundLastRow() {
        const items = column.children
        for (let i = 0; i < items.length; ++i)
            if (items[i].bottomRadius !== undefined)
                items[i].bottomRadius = i === items.length - 1 ? 14 : 0
    }

    Rectangle {
        objectName: "shadow"
        y: 8
        width: parent.width
        height: parent.height - 8
        radius: 14
        color: Qt.rgba(30 / 255, 30 / 255, 70 / 255, 0.1)
    }
    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 14
        color: AppStyle.buttonFill
    }

    Item {
        objectName: "header"
        width: parent.width
        height: 40
        clip: true

        Rectangle {
            width: parent.width
            height: parent.height + 14
            radius: 14
            color: HouseWelcomePalette.isDark ? Qt.rgba(1, 1, 1, 0.06) : Qt.rgba(246 / 255, 246 / 255, 248 / 255, 1)
        }
        Row {
            x: 14
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Rectangle {
                width: 20
                height: 20
                radius: 5
                color: "#0A6CF0"

                LineSymbol {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 11
                    color: "white"
                }
            }
            Text {
                objectName: "title"
                width: Math.min(implicitWidth, root.width - 28 - 28)
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                color: AppStyle.ink
                font.pixelSize: 13
                font.weight: Font.DemiBold
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
        Rectangle {
            objectName: "headerHairline"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 0.5
            color: AppStyle.hairline
        }
    }

    Column {
        id: column
        objectName: "rows"
        y: 40
        width: parent.width
        onChildrenChanged: root.roundLastRow()
        Component.onCompleted: root.roundLastRow()
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: 14
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.1)
    }
}
