import QtQuick
import Pellmar.House
import Pellmar.HouseSettings
import Pellmar.Welcome

// The round check mark of a choice card, 20 × 20: an accent disc with a white check when
// `selected` (the check grows from half size as it fades in), else an empty ring. Not read out:
// the card carries the selection.
Item {
    id: root

    property bool selected: false

    implicitWidth: 20
    implicitHeight: 20
    width: 20
    height: 20
    Accessible.ignored: true

    Rectangle {
        objectName: "disc"
        anchors.fill: parent
        radius: width / 2
        color: House.accent
        opacity: root.selected ? 1 : 0

        Behavior on opacity {
            NumberAnimation {
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }
    }

    TopEdgeHighlight {
        anchors.fill: parent
        radius: width / 2
        color: Qt.rgba(1, 1, 1, 0.3)
        visible: root.selected
    }

    HouseSymbol {
        objectName: "check"
        anchors.centerIn: parent
        name: "checkmark"
        size: 9.5
        color: "white"
        opacity: root.selected ? 1 : 0
        scale: root.selected ? 1 : 0.5

        Behavior on opacity {
            NumberAnimation {
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }
        Behavior on scale {
            NumberAnimation {
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }
    }

    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        visible: !root.selected
        radius: width / 2
        color: "transparent"
        border.width: 1.2
        border.color: HouseWelcomePalette.isDark ? Qt.rgba(1, 1, 1, 0.32) : Qt.rgba(0, 0, 0, 0.25)
    }
}
