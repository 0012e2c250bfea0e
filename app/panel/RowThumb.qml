import QtQuick
import QtQuick.Window
import Pellmar.Panel

// The square at the start of a row: the copy's thumbnail, its colour, its file's icon or a
// symbol tile, `size` points on a side. `picture` is the copy's PanelRowPicture. A thumbnail
// already decoded shows in the first frame; otherwise the "photo" tile shows while it is read
// and decoded off the UI thread. A reused row drops answers for the copy it showed before.
Item {
    id: root

    required property PanelPictures pictures
    required property var picture
    property bool selected: false
    property real size: 30

    // {image, width, height, radius} once the thumbnail is decoded.
    property var thumbnail: ({})
    readonly property bool showsThumbnail: picture.contentName === "thumbnail" && thumbnail.image !== undefined
    readonly property real tileRadius: 8 * size / 30

    implicitWidth: size
    implicitHeight: size

    function refresh() {
        if (!pictures || !picture || picture.contentName !== "thumbnail") {
            thumbnail = ({})
            return
        }
        thumbnail = pictures.thumbnail(picture.id, picture.recordedSize, size, Screen.devicePixelRatio)
        if (thumbnail.image === undefined)
            pictures.requestThumbnail(picture.id)
    }
    Component.onCompleted: refresh()
    onPictureChanged: refresh()
    onPicturesChanged: refresh()
    onSizeChanged: refresh()

    Connections {
        target: root.pictures
        function onThumbnailReady(id) {
            if (id === root.picture.id)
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
        visible: root.picture.contentName === "swatch"
        anchors.fill: parent
        radius: root.tileRadius
        antialiasing: true
        color: root.picture.swatch
        border.width: root.selected ? 2 : 0.5
        border.color: root.selected ? Qt.rgba(1, 1, 1, 0.9) : Qt.rgba(0, 0, 0, 0.14)
    }

    Image {
        objectName: "fileIcon"
        visible: root.picture.contentName === "fileIcon"
        anchors.fill: parent
        source: visible ? root.pictures.fileIconSource(root.picture.filePath)
                          + "#" + root.pictures.fileIconRevision : ""
        sourceSize: Qt.size(Math.ceil(root.size * 2), Math.ceil(root.size * 2))
        smooth: true
        mipmap: true
    }

    Rectangle {
        objectName: "tile"
        visible: root.picture.contentName === "symbol"
                 || (root.picture.contentName === "thumbnail" && !root.showsThumbnail)
        anchors.fill: parent
        radius: root.tileRadius
        antialiasing: true
        color: root.selected ? PanelStyle.selectedTileFill
                             : root.picture.invertsTile ? PanelStyle.primaryText : PanelStyle.controlFill

        PanelSymbol {
            objectName: "symbol"
            anchors.centerIn: parent
            name: root.picture.symbol
            size: 13.5 * root.size / 30
            color: root.selected ? PanelStyle.selectedText
                                 : root.picture.invertsTile ? PanelStyle.surface : PanelStyle.secondaryText
        }
    }
}
