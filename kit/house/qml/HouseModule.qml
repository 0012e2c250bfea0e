import QtQuick
import Qt5Compat.GraphicalEffects
import Pellmar.House

// A card-like surface: its fill says rest, hover or pressed (pressed wins), a soft shadow
// lifts it, a highlight runs along its top edge and a hairline rims it. Its owner sets the state.
Item {
    id: root

    property real radius: 0
    property bool hovering: false
    property bool pressed: false
    property bool lifted: true

    // The shadow is always there; only its colour says whether it shows.
    RectangularGlow {
        objectName: "shadow"
        anchors.fill: fill
        anchors.topMargin: 6
        anchors.bottomMargin: -6
        glowRadius: 8
        cornerRadius: root.radius + glowRadius
        color: root.lifted ? House.moduleShadow : "transparent"
    }

    Rectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        radius: root.radius
        color: root.pressed ? House.moduleFillPressed
                            : root.hovering ? House.moduleFillHover : House.moduleFill
    }

    TopEdgeHighlight {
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
        border.color: House.moduleRim
    }
}
