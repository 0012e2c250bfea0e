import QtQuick
import Pellmar.Library
import Pellmar.Common

// The upper area of a library card: a miniature of the copy as `facts` describes it (the card
// rows' picture map): the hidden card of a sensitive copy, a headline detail, a text excerpt, a
// link tile, the image, a file's icon, a colour swatch or coloured code. Copy text is always
// shown as plain text; only the code's markup, escaped and built in C++, is styled.
//
// Only the drawing of the copy's kind is made: a grid passes hundreds of cards while flicking,
// and a card that carried every kind's items, all but one hidden, paid for all of them each
// time it was made or handed a new copy.
Item {
    id: root

    required property var facts
    required property ViewPictures pictures
    required property string copyID
    // The corners of the area; the fill is rounded here rather than the whole picture masked,
    // as every drawing but the fill keeps clear of the corners.
    property real radius: 0

    readonly property string kind: facts.kind !== undefined ? facts.kind : ""
    // The palettes follow the window's appearance through the ink's lightness.
    readonly property bool dark: AppStyle.ink.hslLightness > 0.5

    clip: true

    Rectangle {
        objectName: "pictureFill"
        anchors.fill: parent
        radius: root.radius
        // The picture lies on the card's opaque fill, so a translucent colour is drawn as the
        // opaque one it makes there: the same look without blending the whole area each frame.
        color: Qt.tint(AppStyle.cardFill, fillColour)

        readonly property color fillColour: {
            switch (root.kind) {
            case "detail":
                return root.dark ? Qt.rgba(1, 1, 1, 0.05) : root.facts.email ? "#f2f6ff" : "#f4f5f8"
            case "excerpt":
                if (root.facts.tint === "notes")
                    return root.dark ? Qt.rgba(1, 214 / 255, 10 / 255, 0.06) : "#fffdf3"
                if (root.facts.tint === "messages")
                    return root.dark ? Qt.rgba(48 / 255, 209 / 255, 88 / 255, 0.06) : "#f3fbf5"
                return root.dark ? Qt.rgba(1, 1, 1, 0.04) : "#fbfbfd"
            case "code":
                return root.dark ? Qt.rgba(1, 1, 1, 0.04) : "#fbfbfd"
            case "link":
                return root.dark ? Qt.rgba(1, 1, 1, 0.05) : "#f6f8fa"
            case "colour":
                return root.facts.fill
            default:
                return AppStyle.pictureWell
            }
        }
    }

    Loader {
        objectName: "pictureKind"
        anchors.fill: parent
        sourceComponent: {
            switch (root.kind) {
            case "hidden":
                return hiddenPicture
            case "detail":
                return detailPicture
            case "excerpt":
                return excerptPicture
            case "link":
                return linkPicture
            case "image":
                return imagePicture
            case "file":
                return filePicture
            case "colour":
                return colourPicture
            case "code":
                return codePicture
            default:
                return null
            }
        }
    }

    // Each drawing reads its facts through `??`: a card handed a copy of another kind reads the
    // new facts once before the loader puts the drawing away.
    Component {
        id: hiddenPicture

        Item {
            Column {
                objectName: "hidden"
                anchors.centerIn: parent
                spacing: 6

                LineSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "lock"
                    size: 20
                    color: AppStyle.inkTertiary
                }
                Text {
                    // Dots, not the content: the blur of the reference look needs shaders a
                    // plain X server may not have, and nothing under it would be worth hiding
                    // anyway.
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: "••• •••"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.weight: Font.DemiBold
                    font.letterSpacing: 4
                    color: AppStyle.ink
                    opacity: 0.5
                }
                Text {
                    objectName: "hiddenCaption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.facts.caption ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: AppStyle.inkTertiary
                }
            }
        }
    }

    Component {
        id: detailPicture

        Item {
            readonly property bool email: root.facts.email === true

            Column {
                objectName: "detail"
                anchors.centerIn: parent
                width: parent.width - 20
                spacing: 6

                Text {
                    visible: parent.parent.email
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "@"
                    textFormat: Text.PlainText
                    font.pixelSize: 34
                    font.weight: Font.Light
                    color: "#3a6df0"
                }
                Text {
                    objectName: "detailValue"
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.facts.value ?? ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    fontSizeMode: parent.parent.email ? Text.FixedSize : Text.HorizontalFit
                    minimumPixelSize: 13
                    font.pixelSize: parent.parent.email ? 12 : 26
                    font.weight: Font.DemiBold
                    font.letterSpacing: parent.parent.email ? 0 : -0.5
                    color: AppStyle.ink
                }
                Text {
                    visible: text !== ""
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: root.facts.caption ?? ""
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: AppStyle.inkTertiary
                }
            }
        }
    }

    Component {
        id: excerptPicture

        Item {
            objectName: "excerpt"

            readonly property bool single: root.facts.single !== false

            Text {
                objectName: "excerptSingle"
                visible: parent.single
                x: 12
                y: 10
                width: parent.width - 24
                text: visible ? root.facts.first ?? "" : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 5
                elide: Text.ElideRight
                lineHeightMode: Text.FixedHeight
                lineHeight: 15 + 3
                font.pixelSize: 12
                color: AppStyle.ink
            }
            Column {
                visible: !parent.single
                x: 12
                y: 10
                width: parent.width - 24
                spacing: 2

                Text {
                    objectName: "excerptFirst"
                    width: parent.width
                    text: parent.visible ? root.facts.first ?? "" : ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: AppStyle.ink
                }
                Text {
                    objectName: "excerptRest"
                    width: parent.width
                    text: parent.visible ? root.facts.rest ?? "" : ""
                    textFormat: Text.PlainText
                    wrapMode: Text.NoWrap
                    maximumLineCount: 6
                    elide: Text.ElideRight
                    lineHeightMode: Text.FixedHeight
                    lineHeight: 13 + 4.5
                    font.pixelSize: 11
                    color: AppStyle.inkSecondary
                }
            }
        }
    }

    Component {
        id: linkPicture

        Item {
            Column {
                objectName: "link"
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 8

                Rectangle {
                    width: 30
                    height: 30
                    radius: 8
                    color: AppStyle.ink

                    Text {
                        objectName: "monogram"
                        anchors.centerIn: parent
                        text: root.facts.monogram ?? ""
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                        color: root.dark ? "#1d1d1f" : "white"
                    }
                }
                Text {
                    width: parent.width
                    text: root.facts.title ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: AppStyle.ink
                }
                Text {
                    width: parent.width
                    text: root.facts.host ?? ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: AppStyle.inkTertiary
                }
            }
        }
    }

    Component {
        id: imagePicture

        CardImage {
            pictures: root.pictures
            copyID: root.copyID
            recordedSize: Qt.size(root.facts.width ?? 0, root.facts.height ?? 0)
            tooLarge: root.facts.tooLarge ?? ""
        }
    }

    Component {
        id: filePicture

        Item {
            readonly property string path: root.facts.path ?? ""

            Image {
                id: fileIcon
                objectName: "fileIcon"
                visible: parent.path !== "" && root.pictures !== null
                anchors.centerIn: parent
                width: 60
                height: 60
                source: visible ? root.pictures.fileIconSource(parent.path) + "#" + root.pictures.fileIconRevision : ""
                sourceSize: Qt.size(120, 120)
                smooth: true
                mipmap: true
            }
            // Without the pictures (a window made without the desktop's entries) the file's
            // symbol on its tile, as a row shows it.
            SymbolTile {
                objectName: "fileTile"
                visible: !fileIcon.visible
                anchors.centerIn: parent
                symbol: "doc"
                size: 60
            }
        }
    }

    Component {
        id: colourPicture

        Item {
            Text {
                objectName: "colourLabel"
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                anchors.bottomMargin: 10
                text: root.facts.label ?? ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: "monospace"
                font.pixelSize: root.facts.labelSize ?? 15
                font.weight: Font.DemiBold
                color: root.facts.labelDark === true ? "white" : "#1d1d1f"
            }
        }
    }

    Component {
        id: codePicture

        Item {
            Text {
                objectName: "code"
                x: 12
                y: 10
                width: parent.width - 24
                // The excerpt is escaped in C++; only its colour spans are markup, so nothing
                // but a code copy's facts is ever read here.
                text: root.kind !== "code" ? "" : (root.dark ? root.facts.dark : root.facts.light) ?? ""
                textFormat: Text.StyledText
                wrapMode: Text.NoWrap
                maximumLineCount: 7
                lineHeightMode: Text.FixedHeight
                lineHeight: 12 + 5.7
                font.family: "monospace"
                font.pixelSize: 10
                color: root.dark ? "#f5f5f7" : "#1d1d1f"
            }
        }
    }
}
