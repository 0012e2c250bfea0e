import QtQuick
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// The round button at the end of a hovered result row: a click copies that row's copy.
// `onAccent` is true on the accent-coloured selected row.
PressFade {
    id: root

    property bool onAccent: false

    implicitWidth: 26
    implicitHeight: 26
    hoverEnabled: true
    Accessible.name: "Copy"
    toolTip: "Copy"
    // Only the circle takes presses.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return Math.hypot(point.x - 13, point.y - 13) <= 13
        }
    }

    background: Rectangle {
        objectName: "circle"
        radius: 13
        color: root.onAccent ? Qt.rgba(1, 1, 1, root.hovered ? 0.22 : 0.12)
                             : Qt.rgba(GlassStyle.controlFill.r, GlassStyle.controlFill.g, GlassStyle.controlFill.b,
                                       GlassStyle.controlFill.a * (root.hovered ? 1 : 0.6))
    }
    contentItem: Item {
        LineSymbol {
            objectName: "icon"
            anchors.centerIn: parent
            name: "doc.on.doc"
            size: 12
            color: root.onAccent ? (root.hovered ? GlassStyle.selectedText : GlassStyle.selectedSecondaryText)
                                 : (root.hovered ? GlassStyle.primaryText : GlassStyle.secondaryText)
        }
    }
}
