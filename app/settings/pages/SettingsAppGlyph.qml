import QtQuick
import Pellmar.Common

// An application's icon by its desktop-entry id in a `size` square, or the symbol of an
// application when it has none or the window has no icons to draw from.
Item {
    id: root
    objectName: "appGlyph"

    property var pictures: null
    property string appID
    property real size: 22

    implicitWidth: size
    implicitHeight: size

    AppIcon {
        objectName: "appIcon"
        anchors.fill: parent
        pictures: root.pictures
        bundleID: root.appID
        size: root.size
        symbolSize: Math.round(root.size * 0.75)
    }
}
