import QtQuick
import Pellmar.Common

// An application's icon in a `size` square, or the `fallback` symbol in the secondary colour
// when there is none: by default the grid of applications a desktop's launcher shows, which
// reads as "an application" where an outline of an icon's shape read as a picture missing.
Item {
    id: root

    required property ViewPictures pictures
    property string bundleID
    property string fallback: "square.grid.2x2"
    property real size: 16
    property real symbolSize: 13

    // Asked again whenever the icons may have changed.
    readonly property bool hasIcon: pictures !== null && bundleID !== "" && pictures.appIconRevision >= 0
                                    && pictures.hasAppIcon(bundleID)

    implicitWidth: size
    implicitHeight: size

    Image {
        objectName: "icon"
        anchors.fill: parent
        visible: root.hasIcon
        source: root.hasIcon ? root.pictures.appIconSource(root.bundleID) + "#" + root.pictures.appIconRevision : ""
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        smooth: true
        mipmap: true
    }
    LineSymbol {
        objectName: "fallback"
        anchors.centerIn: parent
        visible: !root.hasIcon
        name: root.fallback
        size: root.symbolSize
        color: GlassStyle.secondaryText
    }
}
