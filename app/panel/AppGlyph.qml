import QtQuick
import Pellmar.Panel

// An application's icon in a `size` square; without one it draws nothing and takes no room.
Image {
    id: root

    required property PanelPictures pictures
    property string bundleID
    property real size: 16

    readonly property bool hasIcon: bundleID !== "" && pictures.hasAppIcon(bundleID)

    visible: hasIcon
    implicitWidth: hasIcon ? size : 0
    implicitHeight: hasIcon ? size : 0
    source: hasIcon ? pictures.appIconSource(bundleID) : ""
    sourceSize: Qt.size(Math.ceil(size * 2), Math.ceil(size * 2))
    smooth: true
    mipmap: true
}
