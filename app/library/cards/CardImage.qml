import QtQuick
import Pellmar.Library
import Pellmar.Common

// The picture of an image copy on a card: its thumbnail fitted inside the area less 10 on every
// side, never enlarged, over the card picture's well. A thumbnail already decoded shows in the
// first frame; otherwise the "photo" symbol shows while it is read and decoded off the UI
// thread, and once shown a picture stays for as long as the card shows the same copy. A copy
// too large to decode has no thumbnail: the card says so instead.
Item {
    id: root

    required property ViewPictures pictures
    // The copy's id and its recorded size in pixels.
    required property string copyID
    property size recordedSize: Qt.size(0, 0)
    // Said in place of the picture of a copy too large to decode, which has no thumbnail.
    property string tooLarge: ""
    property real displayScale: Screen.devicePixelRatio

    // {image, width, height} once the thumbnail is decoded.
    property var thumbnail: ({})
    readonly property bool showsPicture: thumbnail.image !== undefined

    function refresh() {
        if (!pictures || copyID === "" || tooLarge !== "")
            return
        const found = CardImageFit.picture(pictures, copyID, recordedSize, Qt.size(width, height), displayScale)
        if (found.image !== undefined)
            thumbnail = found
        else if (!showsPicture)
            pictures.requestThumbnail(copyID)
    }
    Component.onCompleted: refresh()
    onCopyIDChanged: {
        thumbnail = ({})
        refresh()
    }
    onWidthChanged: if (showsPicture) refresh()
    onHeightChanged: if (showsPicture) refresh()

    Connections {
        target: root.pictures
        function onThumbnailReady(id) {
            if (id === root.copyID)
                root.refresh()
        }
    }

    FittedPicture {
        objectName: "cardThumbnail"
        visible: root.showsPicture
        anchors.centerIn: parent
        width: root.showsPicture ? root.thumbnail.width : 0
        height: root.showsPicture ? root.thumbnail.height : 0
        image: root.showsPicture ? root.thumbnail.image : undefined
        radius: 6
        ring: Qt.rgba(0, 0, 0, 0.12)
    }
    LineSymbol {
        objectName: "photoSymbol"
        visible: !root.showsPicture && root.tooLarge === ""
        anchors.centerIn: parent
        name: "photo"
        size: 22
        color: AppStyle.inkTertiary
    }
    Text {
        objectName: "cardTooLarge"
        visible: root.tooLarge !== ""
        anchors.centerIn: parent
        width: parent.width - 20 // the picture's margin on both sides
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        maximumLineCount: 2
        elide: Text.ElideRight
        text: root.tooLarge
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppStyle.inkTertiary
    }
}
