import QtQuick
import Pellmar.Library
import Pellmar.Panel

// An application's icon by its desktop-entry id in a `size` square, or the "app" symbol when
// the window has no icons to draw from.
Item {
    id: root

    property var pictures: null
    property string appID
    property real size: 22

    implicitWidth: size
    implicitHeight: size

    PanelSymbol {
        objectName: "fallback"
        anchors.centerIn: parent
        visible: root.pictures === null
        name: "app"
        size: Math.round(root.size * 0.75)
        color: LibraryStyle.inkSecondary
    }
    Loader {
        anchors.fill: parent
        active: root.pictures !== null
        sourceComponent: AppIcon {
            objectName: "appIcon"
            pictures: root.pictures
            bundleID: root.appID
            fallback: "app"
            size: root.size
            symbolSize: Math.round(root.size * 0.75)
        }
    }
}
