import QtQuick
import Pellmar.House

// The rim of a settings window drawn over its content along the outline: the top-edge
// highlight and a 0.5 hairline inside the edge. It takes no clicks: they reach the content.
Item {
    id: root

    property real cornerRadius: 30

    enabled: false

    TopEdgeHighlight {
        objectName: "highlight"
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.highlight
    }

    Rectangle {
        objectName: "rim"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: House.glassRim
    }
}
