import QtQuick
import Pellmar.House

// Rows on the kit's raised module surface: a card of radius 21 with 5 of inner padding, its rows
// stacked with no gap. The module shows no hover or pressed look; its rows draw their own.
Item {
    id: root

    default property alias rows: stack.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: stack.implicitWidth + 10
    implicitHeight: stack.height + 10

    HouseModuleBackground {
        objectName: "surface"
        anchors.fill: parent
        cornerRadius: 21
        hovering: false
        lifted: true
    }

    Column {
        id: stack
        objectName: "rows"
        x: 5
        y: 5
        width: Math.max(0, root.width - 10)
        spacing: 0
    }
}
