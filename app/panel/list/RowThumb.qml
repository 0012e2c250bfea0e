import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The square at the start of a row: the copy's thumbnail, its colour, its file's icon or a
// symbol tile, `size` points on a side. `item` is the copy, as its RowPicture. A thumbnail
// already decoded shows in the first frame; otherwise the "photo" tile shows while it is read
// and decoded off the UI thread. A reused row drops answers for the copy it showed before.
Item {
    id: root

    required property ViewPictures pictures
    required property var item
    property bool selected: false
    property real size: 30

    // {image, width, height, radius} once the thumbnail is decoded.
    property var thumbnail: ({})
    readonly property bool showsThumbnail: item.contentName === "thumbnail" && thumbnail.image !== undefined
    readonly property real tileRadius: 8 * size / 30

    implicitWidth: size
    implicitHeight: size

    function refresh() {
        if (!pictures || !item || item.contentName !== "thumbnail") {
            thumbnail = ({})
            return
        }
        thumbnail = pictures.thumbnail(item.id, item.recordedSize, size, Screen.devicePixelRatio)
        if (thumbnail.image === undefined)
            pictures.requestThumbnail(item.id)
    }
    Component.onCompleted: refresh()
    onItemChanged: refresh()
    onPicturesChanged: refresh()
    onSizeChanged: refresh()

    Connections {
        target: root.pictures
        function onThumbnailReady(id) {
            if (id === root.item.id)
                root.refresh()
        }
    }

    FittedPicture {
        objectName: "thumbnail"
        visible: root.showsThumbnail
        anchors.centerIn: parent
        width: root.showsThumbnail ? root.thumbnail.width : 0
        height: root.showsThumbnail ? root.thumbnail.height : 0
        image: root.showsThumbnail ? root.thumbnail.image : undefined
        radius: root.showsThumbnail ? root.thumbnail.radius : 0
        ring: root.selected ? Qt.rgba(1, 1, 1, 0.5) : Qt.rgba(0, 0, 0, 0.12)
    }

    Rectangle {
        objectName: "swatch"
        visible: root.item.contentName === "swatch"
        anchors.fill: parent
        radius: root.tileRadius
        antialiasing: true
        color: root.item.swatch
        border.width: root.selected ? 2 : GlassStyle.hairline
        border.color: root.selected ? Qt.rgba(1, 1, 1, 0.9) : Qt.rgba(0, 0, 0, 0.14)
    }

    Image {
        objectName: "fileIcon"
        visible: root.item.contentName === "fileIcon" && root.pictures !== null
        anchors.fill: parent
        source: visible ? root.pictures.fileIconSource(root.item.filePath)
                          + "#" + root.pictures.fileIconRevision : ""
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        smooth: true
        mipmap: true
    }

    // Without the pictures (a window made without the desktop's entries) a file's row shows its
    // symbol's tile too.
    SymbolTile {
        objectName: "tile"
        visible: root.item.contentName === "symbol"
                 || (root.item.contentName === "thumbnail" && !root.showsThumbnail)
                 || (root.item.contentName === "fileIcon" && root.pictures === null)
        anchors.fill: parent
        symbol: root.item.symbol
        selected: root.selected
        inverted: root.item.invertsTile
        size: root.size
    }
}
