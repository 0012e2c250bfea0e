import QtQuick
import QtQuick.Shapes
import Pellmar.Library
import Pellmar.Common

// Where a dragged card was on a pinboard: a dashed, faintly filled rounded rectangle. In a file
// of its own, loaded by its address, so that the shapes module is read only when a card is
// first dragged rather than with every grid.
Shape {
    id: placeholder
    objectName: "placeholder"

    // A rounded rectangle 1 in from the edge, so the 2-wide line lies inside it.
    readonly property real r: 13
    readonly property real w: width - 1
    readonly property real h: height - 1

    ShapePath {
        strokeColor: Qt.rgba(LibraryStyle.accent.r, LibraryStyle.accent.g, LibraryStyle.accent.b, 0.45)
        strokeWidth: 2
        strokeStyle: ShapePath.DashLine
        // In widths of the line: dashes of 6, gaps of 4.
        dashPattern: [3, 2]
        fillColor: Qt.rgba(LibraryStyle.accent.r, LibraryStyle.accent.g, LibraryStyle.accent.b, 0.06)
        startX: 1 + placeholder.r
        startY: 1

        PathLine { x: placeholder.w - placeholder.r; y: 1 }
        PathArc { x: placeholder.w; y: 1 + placeholder.r; radiusX: placeholder.r; radiusY: placeholder.r }
        PathLine { x: placeholder.w; y: placeholder.h - placeholder.r }
        PathArc { x: placeholder.w - placeholder.r; y: placeholder.h; radiusX: placeholder.r; radiusY: placeholder.r }
        PathLine { x: 1 + placeholder.r; y: placeholder.h }
        PathArc { x: 1; y: placeholder.h - placeholder.r; radiusX: placeholder.r; radiusY: placeholder.r }
        PathLine { x: 1; y: 1 + placeholder.r }
        PathArc { x: 1 + placeholder.r; y: 1; radiusX: placeholder.r; radiusY: placeholder.r }
    }
}
