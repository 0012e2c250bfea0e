import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// A feature's coloured badge: a `size` square with corners of 0.3 of its side, filled with
// `color` (a neutral grey while the feature is off), a white glyph of 0.48 of the side and a
// light line along its top edge. Decoration only: the texts beside it carry the meaning.
Item {
    id: root

    property string symbol
    property color color: House.accent
    property real size: 30
    property bool isOn: true

    readonly property real side: HouseSettingsControls.tileSide(size)

    implicitWidth: side
    implicitHeight: side
    width: side
    height: side

    Accessible.ignored: true

    Rectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        radius: HouseSettingsControls.tileRadius(root.size)
        color: root.isOn ? root.color : HouseSettingsControls.tileOffFill(House.isDark)
    }

    TopEdgeHighlight {
        anchors.fill: parent
        radius: fill.radius
        color: Qt.rgba(1, 1, 1, 0.25)
    }

    HouseSymbol {
        objectName: "glyph"
        anchors.centerIn: parent
        name: root.symbol
        size: HouseSettingsControls.tileGlyphSize(root.size)
        color: "white"
    }
}
