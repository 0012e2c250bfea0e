import QtQuick
import Pellmar.House

// The glass card behind welcome content, back to front: the tint, the depth, the top-edge
// highlight and a 0.5-point edge, all on one rounded outline. It takes no clicks.
Item {
    id: root

    property real cornerRadius: 26

    Rectangle {
        objectName: "tint"
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.glassTint
    }

    Rectangle {
        objectName: "depth"
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.glassDepth
    }

    TopEdgeHighlight {
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.highlight
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: House.glassEdge
    }
}
