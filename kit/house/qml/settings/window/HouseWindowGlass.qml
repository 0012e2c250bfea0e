import QtQuick
import Pellmar.House

// A settings window's background: the depth layer (clear in the light appearance) under the
// glass tint, both rounded to the window's corners.
Item {
    id: root

    property real cornerRadius: 30

    Rectangle {
        objectName: "depth"
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.glassDepth
    }

    Rectangle {
        objectName: "tint"
        anchors.fill: parent
        radius: root.cornerRadius
        color: House.glassTint
    }
}
