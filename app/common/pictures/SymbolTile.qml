import QtQuick
import Pellmar.Common

// A copy's symbol on a rounded tile, `size` points on a side: what a row or a card shows where
// it has no picture of the copy, its thumbnail not decoded yet or its file's icon not known.
// The tile is filled in the selection's tint on a selected row, and drawn inverted for a link.
Rectangle {
    id: root

    property string symbol
    property bool selected: false
    property bool inverted: false
    property real size: 30

    implicitWidth: size
    implicitHeight: size
    radius: 8 * size / 30
    antialiasing: true
    color: selected ? GlassStyle.selectedTileFill : inverted ? GlassStyle.primaryText : GlassStyle.controlFill

    LineSymbol {
        objectName: "symbol"
        anchors.centerIn: parent
        name: root.symbol
        size: 13.5 * root.size / 30
        color: root.selected ? GlassStyle.selectedText : root.inverted ? GlassStyle.surface : GlassStyle.secondaryText
    }
}
