import QtQuick
import Pellmar.House

// Welcome content on the card's glass: the two fills behind it, the highlight and the edge over
// it (taking no clicks), on a rounded outline of 26. Views inside read `ink` for their text.
Item {
    id: root

    default property alias content: slot.data
    readonly property color ink: House.ink

    implicitWidth: slot.childrenRect.width
    implicitHeight: slot.childrenRect.height

    Rectangle {
        anchors.fill: parent
        radius: 26
        color: House.glassTint
    }

    Rectangle {
        anchors.fill: parent
        radius: 26
        color: House.glassDepth
    }

    Item {
        id: slot
        objectName: "content"
        anchors.fill: parent
    }

    TopEdgeHighlight {
        anchors.fill: parent
        radius: 26
        color: House.highlight
    }

    Rectangle {
        anchors.fill: parent
        radius: 26
        color: "transparent"
        border.width: 0.5
        border.color: House.glassEdge
    }
}
