import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// One selectable row of a settings column, 50 high: a 30-point colour tile, a title and an
// optional subtitle, then the caller's trailing view (the row's children). Only the tile and
// texts are the button that runs `choose`: the 7-point leading and 10-point trailing margins
// and the trailing view are not. A selected row lies on a plate of its own colour at 0.16, a
// hovered one that is not selected on the hover fill; the plate leaves 2 free above and below.
Item {
    id: root

    property string symbol
    property color color: House.accent
    property string title
    property var subtitle
    property bool selected: false
    property bool isOn: true
    default property alias trailing: trailingSlot.data

    readonly property bool hovering: hover.hovered
    readonly property bool hasSubtitle: subtitle !== undefined && subtitle !== null

    signal choose()

    implicitWidth: 280
    implicitHeight: 50
    height: 50
    width: parent ? parent.width : implicitWidth

    Rectangle {
        objectName: "plate"
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 15
        color: root.selected ? Qt.rgba(root.color.r, root.color.g, root.color.b, 0.16)
             : root.hovering ? House.hoverFill : "transparent"
        Behavior on color {
            ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
        }
    }

    Row {
        id: line
        x: 7
        width: Math.max(0, root.width - 7 - 10)
        height: parent.height
        spacing: 10

        Item {
            id: button
            objectName: "button"
            width: Math.max(0, line.width - (trailingSlot.width > 0 ? trailingSlot.width + line.spacing : 0))
            height: label.height
            anchors.verticalCenter: parent.verticalCenter

            Accessible.role: Accessible.Button
            Accessible.name: root.title
            Accessible.selectable: true
            Accessible.selected: root.selected
            Accessible.onPressAction: root.choose()

            Row {
                id: label
                width: parent.width
                spacing: 12

                ColourTile {
                    objectName: "tile"
                    anchors.verticalCenter: parent.verticalCenter
                    symbol: root.symbol
                    color: root.color
                    size: 30
                    isOn: root.isOn
                }

                Column {
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.max(0, label.width - 30 - label.spacing)
                    spacing: 1

                    Text {
                        objectName: "title"
                        width: parent.width
                        text: root.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        // Qt Quick sizes fonts in whole pixels: 13.5 is drawn at 14.
                        font.pixelSize: Math.round(13.5)
                        font.weight: Font.DemiBold
                        color: root.isOn ? House.ink : House.inkSecondary
                    }

                    Text {
                        objectName: "subtitle"
                        visible: root.hasSubtitle
                        width: parent.width
                        text: root.hasSubtitle ? String(root.subtitle) : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 12
                        color: House.inkSecondary
                    }
                }
            }

            TapHandler {
                objectName: "tap"
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.choose()
            }
        }

        Item {
            id: trailingSlot
            objectName: "trailing"
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    HoverHandler {
        id: hover
    }
}
