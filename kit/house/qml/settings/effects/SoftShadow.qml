import QtQuick

// A soft shadow of a rounded rectangle the size of this item, `radius` wide, drawn as rings of
// fading translucency so it shows in every scene graph backend (a glow effect needs shaders,
// which the software one has none of). Place it behind the shape, offset as the shadow falls.
Item {
    id: root

    property real cornerRadius: 0
    property real radius: 4
    property color color: "black"

    readonly property int rings: Math.max(1, Math.min(8, Math.ceil(radius / 2)))

    enabled: false

    Repeater {
        model: root.rings

        Rectangle {
            required property int index
            // The outermost ring first, the shape itself last; each ring's opacity is chosen so
            // the rings stacked inside the shape give exactly the colour's opacity, and the
            // shadow thins out over `radius` beyond it.
            readonly property real grow: root.radius * (root.rings - 1 - index) / root.rings
            x: -grow
            y: -grow
            width: root.width + 2 * grow
            height: root.height + 2 * grow
            radius: root.cornerRadius + grow
            color: Qt.rgba(root.color.r, root.color.g, root.color.b, 1 - Math.pow(1 - root.color.a, 1 / root.rings))
        }
    }
}
