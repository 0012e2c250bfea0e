import QtQuick
import QtQuick.Controls
import QtQuick.Window
import Pellmar.Panel
import Pellmar.Common

// The preview of an image copy: its picture fitted into the offered space and never enlarged,
// rounded and ringed, with a soft shadow in the 8 points left under it; a picture far taller or
// wider than the space scrolls along its long side at a readable size instead. `load` says which
// picture is up (the thumbnail, then the sharp one) and how it is laid out; nothing animates.
Item {
    id: root

    required property PreviewImageLoad load
    // The display's pixels per point; a view may be given another for the window it is in.
    property real displayScale: Screen.devicePixelRatio

    readonly property var fit: load.layout(load.pictureSize, width, height, displayScale)
    readonly property bool shows: load.picture !== undefined && fit.width > 0 && fit.height > 0
    readonly property real boxHeight: Math.max(0, height - 8)
    readonly property real cornerRadius: 10
    readonly property color ringColour: Qt.rgba(0, 0, 0, 0.12)

    // The shadow may spill 16 points past the view's edges and no further.
    Item {
        objectName: "clip"
        x: -16
        y: -16
        width: root.width + 32
        height: root.height + 32
        clip: true

        Item {
            x: 16
            y: 16
            width: root.width
            height: root.height

            Item {
                id: box
                objectName: "box"
                visible: root.shows && root.fit.scroll === ""
                width: root.width
                height: root.boxHeight

                PreviewImageShadow {
                    objectName: "shadow"
                    x: fitted.x - reach
                    y: fitted.y - reach
                    width: fitted.width + 2 * reach
                    height: fitted.height + 2 * reach
                    cornerRadius: root.cornerRadius
                }
                FittedPicture {
                    id: fitted
                    objectName: "fittedPicture"
                    anchors.centerIn: parent
                    width: root.fit.width
                    height: root.fit.height
                    image: box.visible ? root.load.picture : undefined
                    radius: root.cornerRadius
                    ring: root.ringColour
                }
            }

            Flickable {
                id: verticalScroll
                objectName: "verticalScroll"
                visible: root.shows && root.fit.scroll === "vertical"
                anchors.fill: parent
                clip: true
                flickableDirection: Flickable.VerticalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: width
                contentHeight: root.fit.height
                ScrollBar.vertical: ScrollBar {}

                FittedPicture {
                    objectName: "verticalPicture"
                    x: (root.width - width) / 2
                    width: root.fit.width
                    height: root.fit.height
                    image: verticalScroll.visible ? root.load.picture : undefined
                    radius: root.cornerRadius
                    ring: root.ringColour
                }
            }

            Flickable {
                id: horizontalScroll
                objectName: "horizontalScroll"
                visible: root.shows && root.fit.scroll === "horizontal"
                anchors.fill: parent
                clip: true
                flickableDirection: Flickable.HorizontalFlick
                boundsBehavior: Flickable.StopAtBounds
                contentWidth: root.fit.width
                contentHeight: height
                ScrollBar.horizontal: ScrollBar {}

                FittedPicture {
                    objectName: "horizontalPicture"
                    y: (root.height - height) / 2
                    width: root.fit.width
                    height: root.fit.height
                    image: horizontalScroll.visible ? root.load.picture : undefined
                    radius: root.cornerRadius
                    ring: root.ringColour
                }
            }
        }
    }

    // A picture too large to decode is said so, not left as an empty box.
    Text {
        objectName: "tooLarge"
        visible: root.load.tooLarge && !root.shows
        anchors.centerIn: parent
        width: parent.width - 24
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        text: root.load.tooLargeText
        textFormat: Text.PlainText
        font: GlassStyle.previewBodyFont
        color: GlassStyle.tertiaryText
    }
}
