import QtQuick
import Pellmar.HouseSettings

// A named symbol of the settings kit drawn from its bundled line drawings (HouseSymbols), in
// `color`, `size` high. A name without a drawing draws nothing and takes no room.
Item {
    id: root

    property string name
    property real size: 15
    property color color: "black"

    readonly property bool known: HouseSymbols.has(name)
    readonly property real side: HouseSettingsMetrics.length(size)

    implicitWidth: known ? side : 0
    implicitHeight: known ? side : 0

    Image {
        objectName: "tinted"
        anchors.fill: parent
        visible: root.known && root.side > 0
        source: visible ? HouseSymbols.source(root.name, root.color) : ""
        // Drawn at twice the size, so a scaled display still gets sharp lines.
        sourceSize: Qt.size(Math.ceil(root.side * 2), Math.ceil(root.side * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
    }
}
