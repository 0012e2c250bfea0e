import QtQuick
import Pellmar.Common

// A pinboard as a small tile: a rounded square in the board's colour with its symbol in white,
// in the same proportions at every size. `board` is any value with a `color` name and a `symbol`
// name; a colour outside the library's names draws the default blue, a symbol without a drawing
// leaves the tile its colour alone.
Item {
    id: root

    property var board
    property real size: 20

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        objectName: "tile"
        anchors.fill: parent
        radius: 0.28 * root.size
        color: AppStyle.pinboardColour(root.board && typeof root.board.color === "string" ? root.board.color : "")
    }
    LineSymbol {
        objectName: "symbol"
        anchors.centerIn: parent
        name: root.board && typeof root.board.symbol === "string" ? root.board.symbol : ""
        size: 0.56 * root.size
        color: "white"
    }
}
