import QtQuick
import Qt5Compat.GraphicalEffects

// A named symbol drawn from the bundled line drawings, tinted with `color`, `size` high.
// A name without a drawing draws nothing and takes no room.
Item {
    id: root

    property string name
    property real size: 12
    property color color: "black"

    // Symbol name -> drawing in symbols/ (own drawings, one per name).
    readonly property var drawings: ({
        "calendar": "calendar.svg",
        "checkmark": "checkmark.svg",
        "checkmark.shield": "checkmark.shield.svg",
        "chevron.down": "chevron.down.svg",
        "chevron.right": "chevron.right.svg",
        "chevron.up": "chevron.up.svg",
        "doc.on.doc": "doc.on.doc.svg",
        "magnifyingglass": "magnifyingglass.svg",
        "pause.fill": "pause.fill.svg",
        "play.fill": "play.fill.svg",
        "plus": "plus.svg",
        "xmark": "xmark.svg"
    })
    readonly property string drawing: drawings[name] !== undefined ? drawings[name] : ""

    implicitWidth: drawing !== "" ? size : 0
    implicitHeight: drawing !== "" ? size : 0

    Image {
        id: picture
        anchors.fill: parent
        visible: false
        source: root.drawing !== "" ? "qrc:/Pellmar/Panel/symbols/" + root.drawing : ""
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        fillMode: Image.PreserveAspectFit
    }
    ColorOverlay {
        objectName: "tinted"
        anchors.fill: parent
        visible: root.drawing !== ""
        source: picture
        color: root.color
    }
}
