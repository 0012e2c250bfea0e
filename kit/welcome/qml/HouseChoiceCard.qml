import QtQuick
import QtQuick.Templates as T
import Pellmar.House
import Pellmar.HouseSettings
import Pellmar.Welcome

// A card for picking one of several options: a symbol disc, the title, a detail that wraps onto
// as many lines as it needs, an optional accessory below it (the card's children) and a check
// mark. A click anywhere in the rounded card emits `choose`; the card never selects itself, it
// draws the `selected` it is given. Hovering shows the module's hover look only while not
// selected. Read out as one button, "title: detail", marked selected.
T.AbstractButton {
    id: root

    property string symbol
    property string title
    property string detail
    property bool selected: false
    default property alias accessory: accessorySlot.data
    // The pointer is over the card.
    readonly property bool hovering: hover.hovered

    signal choose()

    onClicked: root.choose()

    hoverEnabled: true
    implicitWidth: 320
    implicitHeight: row.implicitHeight + 22

    Accessible.role: Accessible.Button
    Accessible.name: root.title + ": " + root.detail
    Accessible.selectable: true
    Accessible.selected: root.selected

    HoverHandler {
        id: hover
    }

    background: Item {
        HouseModule {
            objectName: "module"
            anchors.fill: parent
            radius: 16
            hovering: root.hovering && !root.selected
            pressed: false
            lifted: true
        }

        Rectangle {
            objectName: "selection"
            anchors.fill: parent
            radius: 16
            color: HouseWelcomePalette.selectedFill
            border.width: 1.5
            border.color: House.accent
            opacity: root.selected ? 1 : 0

            Behavior on opacity {
                NumberAnimation {
                    duration: PellmarMotion.quick.duration
                    easing: PellmarMotion.quick.easing
                }
            }
        }
    }

    contentItem: Item {
        Row {
            id: row
            x: 11
            y: 11
            width: parent.width - 11 - 12
            spacing: 12

            Rectangle {
                objectName: "disc"
                width: 32
                height: 32
                radius: 16
                color: root.selected ? House.accent : House.chipFill
                Accessible.ignored: true

                Behavior on color {
                    ColorAnimation {
                        duration: PellmarMotion.quick.duration
                        easing: PellmarMotion.quick.easing
                    }
                }

                HouseSymbol {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 14
                    color: root.selected ? "white" : House.ink
                }
            }

            Column {
                objectName: "texts"
                width: row.width - 32 - 20 - 2 * row.spacing
                spacing: 2

                Text {
                    objectName: "title"
                    width: parent.width
                    text: root.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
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

                Item {
                    id: accessorySlot
                    objectName: "accessory"
                    width: parent.width
                    height: childrenRect.height
                    visible: children.length > 0
                }
            }

            Item {
                width: 20
                height: 26

                HouseCheckMark {
                    objectName: "checkMark"
                    y: 6
                    selected: root.selected
                }
            }
        }
    }
}
