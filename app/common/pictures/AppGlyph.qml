import QtQuick
import Pellmar.Common

// An application's icon in a `size` square; without one it draws nothing and takes no room.
Item {
    id: root

    required property ViewPictures pictures
    property string bundleID
    property real size: 16

    // Asked again whenever the icons may have changed.
    readonly property bool hasIcon: pictures !== null && bundleID !== "" && pictures.appIconRevision >= 0
                                    && pictures.hasAppIcon(bundleID)

    visible: hasIcon
    implicitWidth: hasIcon ? size : 0
    implicitHeight: hasIcon ? size : 0

    Image {
        anchors.fill: parent
        source: root.hasIcon ? root.pictures.appIconSource(root.bundleID) + "#" + root.pictures.appIconRevision : ""
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        smooth: true
        mipmap: true
    }
}
