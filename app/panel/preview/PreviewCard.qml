import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The card the previews are drawn on: a rounded well, the content clipped to it, a hairline
// just inside its edge and, with `ring`, the highlight ring that marks a transform's result,
// lying in the 3 points just outside the edge. Content fills the card; it pads itself.
Item {
    id: root

    property bool ring: false
    default property alias content: holder.data

    readonly property real cornerRadius: 14

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: root.cornerRadius
        color: GlassStyle.cardFill
    }

    Item {
        id: holder
        objectName: "content"
        anchors.fill: parent
        clip: true
        // The corners are cut away by a mask where the scene graph runs shaders; the software
        // renderer has none and keeps the rectangular clip.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: PanelMask {
            mask: cornerMask
        }
    }

    Rectangle {
        id: cornerMask
        anchors.fill: parent
        radius: root.cornerRadius
        visible: false
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: GlassStyle.hairline
        border.color: GlassStyle.separator
    }

    // The outline grown by 1.5 and stroked 3 wide: a border drawn inside a rectangle grown by 3.
    Rectangle {
        objectName: "ring"
        visible: root.ring
        anchors.fill: parent
        anchors.margins: -3
        radius: root.cornerRadius + 3
        color: "transparent"
        border.width: 3
        border.color: GlassStyle.accent
        opacity: 0.14
    }
}
