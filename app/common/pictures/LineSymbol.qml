import QtQuick
import Pellmar.Common

// A named symbol drawn from the bundled line drawings (LineSymbols), in `color`, `size` high.
// A name without a drawing draws nothing and takes no room.
Item {
    id: root

    property string name
    property real size: 12
    property color color: "black"

    readonly property bool known: LineSymbols.has(name)

    implicitWidth: known ? size : 0
    implicitHeight: known ? size : 0

    Image {
        objectName: "tinted"
        anchors.fill: parent
        visible: root.known
        source: root.known ? LineSymbols.source(root.name, root.color) : ""
        // Drawn at twice the size, so a scaled display still gets sharp lines.
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        fillMode: Image.PreserveAspectFit
        smooth: true
        mipmap: true
        // Drawn on Qt's picture thread: a view's first frame makes some forty symbols, and
        // drawing each new one here parsed and painted its drawing on the UI thread as the view
        // was made. A drawing already made shows at once.
        asynchronous: true
    }
}
