import QtQuick
import Pellmar.House

// The module placed behind a view's content, filling it: hover and lift come from the owner,
// and it never shows the pressed fill.
Item {
    id: root

    property real cornerRadius: 0
    property bool hovering: false
    property bool lifted: true

    z: -1

    HouseModule {
        anchors.fill: parent
        radius: root.cornerRadius
        hovering: root.hovering
        lifted: root.lifted
        pressed: false
    }
}
