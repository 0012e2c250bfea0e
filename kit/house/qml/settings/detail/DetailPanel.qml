import QtQuick
import Pellmar.House

// The kit's rounded translucent panel (radius 24): it fills what it is offered, pins its content
// to the top and cuts it at the rounded outline within 24 of the top and bottom, while along
// the middle band what the content draws up to 24 beyond the sides (module shadows) stays.
// A shadow, a top-edge highlight and two hairlines frame it; the frame takes no clicks.
Item {
    id: root

    default property alias content: inner.data
    readonly property real cornerRadius: 24

    SoftShadow {
        objectName: "shadow"
        y: 12
        width: root.width
        height: root.height
        cornerRadius: root.cornerRadius
        radius: 16
        color: House.isDark ? Qt.rgba(0, 0, 0, 0.3) : Qt.rgba(8 / 255, 24 / 255, 72 / 255, 0.14)
    }

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.glassTint
    }

    // The mask is the union of the outline and the middle band 24 wider on each side: the
    // content is clipped to the panel, and copies of what it draws beside the panel's sides show
    // in the band. Copies work alike in every scene graph backend; they take no clicks.
    Item {
        objectName: "outline"
        anchors.fill: parent
        clip: true

        Item {
            id: inner
            objectName: "content"
            anchors.fill: parent
        }
    }

    Repeater {
        model: [-24, root.width]
        ShaderEffectSource {
            required property real modelData
            objectName: "band"
            x: modelData
            y: 24
            width: 24
            height: Math.max(0, root.height - 48)
            visible: height > 0
            enabled: false
            sourceItem: inner
            sourceRect: Qt.rect(modelData, 24, 24, height)
            live: true
        }
    }

    TopEdgeHighlight {
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.highlight
        enabled: false
    }

    Rectangle {
        objectName: "rimInner"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 0.5
        border.color: House.glassRim
        enabled: false
    }

    Rectangle {
        objectName: "rimOuter"
        anchors.fill: parent
        anchors.margins: -0.5
        radius: root.cornerRadius + 0.5
        color: "transparent"
        border.width: 0.5
        border.color: House.glassEdge
        enabled: false
    }
}
