import QtQuick
import Qt5Compat.GraphicalEffects
import Pellmar.House

// A frosted glass sheet, back to front: a blurred drop shadow (only with `shadow`), the frost,
// a depth tint, the glass tint, the top-edge highlight, an inner hairline and an outer one.
Item {
    id: root

    property real radius: 0
    property bool shadow: true

    RectangularGlow {
        objectName: "shadow"
        visible: root.shadow
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        anchors.topMargin: 30
        anchors.bottomMargin: -30
        glowRadius: 35
        cornerRadius: root.radius + glowRadius
        color: House.glassShadow
    }

    HouseFrost {
        objectName: "frost"
        anchors.fill: parent
        radius: root.radius
    }

    Rectangle {
        objectName: "depth"
        anchors.fill: parent
        radius: root.radius
        color: House.glassDepth
    }

    Rectangle {
        objectName: "tint"
        anchors.fill: parent
        radius: root.radius
        color: House.glassTint
    }

    TopEdgeHighlight {
        objectName: "highlight"
        anchors.fill: parent
        radius: root.radius
        color: House.highlight
    }

    Rectangle {
        objectName: "rim"
        anchors.fill: parent
        radius: root.radius
        color: "transparent"
        border.width: 0.5
        border.color: House.glassRim
    }

    // A 0.5 line centred on the outline grown by 0.5: it lies 0.25 to 0.75 outside the glass.
    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        anchors.margins: -0.75
        radius: root.radius > 0 ? root.radius + 0.75 : 0
        color: "transparent"
        border.width: 0.5
        border.color: House.glassEdge
    }
}
