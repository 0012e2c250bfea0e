import QtQuick
import Pellmar.Panel
import Pellmar.Library
import Pellmar.Common

// One copy in the library's list: picture, title line, caption line and pin mark, the selected
// row filled with the accent. A drawing of its inputs only; the list attaches the pointer.
Item {
    id: root

    property var pictures: null
    property var picture: ({})
    property string title
    // "sensitive", "colour", "code" or "plain".
    property string titleCase: "plain"
    property string date
    property string detail
    property bool selected: false
    property bool pinned: false
    property bool separator: false

    readonly property color foreground: selected ? "white" : AppStyle.ink
    readonly property color captionColour: selected ? Qt.rgba(1, 1, 1, 0.92) : AppStyle.inkTertiary

    implicitHeight: 58
    height: 58

    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        visible: root.selected
        radius: 11
        antialiasing: true
        color: AppStyle.accent
    }

    Loader {
        id: thumb
        objectName: "thumb"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 38
        height: 38
        // Without the pictures (a window made without the desktop's entries) the square shows
        // the copy's symbol on its tile, as a panel row does for a copy it has no picture of.
        active: root.picture !== undefined && root.picture !== null
        sourceComponent: RowThumb {
            pictures: root.pictures
            item: root.picture
            selected: root.selected
            size: 38
        }
    }

    Column {
        id: texts
        x: 10 + 38 + 11
        width: Math.max(0, (pin.visible ? pin.x - 11 : root.width - 10) - x)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 3

        // The title and, for a sensitive copy, the six bullets in a colour of their own; one line.
        Item {
            width: texts.width
            height: titleLine.implicitHeight

            Text {
                id: titleLine
                objectName: "title"
                width: Math.min(implicitWidth, texts.width - (bullets.visible ? bullets.implicitWidth : 0))
                text: root.title
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                color: root.foreground
                font: root.titleCase === "colour"
                      ? Qt.font({ family: GlassStyle.rowCodeFont.family, pixelSize: 13, weight: Font.Medium })
                      : root.titleCase === "code"
                      ? Qt.font({ family: GlassStyle.rowCodeFont.family, pixelSize: 13, weight: Font.Medium })
                      : AppStyle.rowTitleFont
            }
            Text {
                id: bullets
                objectName: "bullets"
                visible: root.titleCase === "sensitive"
                x: titleLine.width
                // Laid out only where it shows.
                text: visible ? "  \u2022\u2022\u2022\u2022\u2022\u2022" : ""
                textFormat: Text.PlainText
                color: root.selected ? Qt.rgba(1, 1, 1, 0.8) : AppStyle.inkTertiary
                font: AppStyle.rowTitleFont
            }
        }

        // The date, two spaces and the facts; one line, the facts cut first.
        Item {
            width: texts.width
            height: Math.max(dateText.implicitHeight, detailText.implicitHeight)

            Text {
                id: dateText
                objectName: "date"
                width: Math.min(implicitWidth, texts.width)
                text: root.date
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                color: root.selected ? Qt.rgba(1, 1, 1, 0.92) : AppStyle.inkSecondary
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Text {
                id: detailText
                objectName: "detail"
                x: dateText.width
                width: Math.max(0, texts.width - x)
                visible: width > 0
                text: "  " + root.detail
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                wrapMode: Text.NoWrap
                color: root.captionColour
                font: AppStyle.rowDetailFont
            }
        }
    }

    LineSymbol {
        id: pin
        objectName: "pin"
        visible: root.pinned
        x: root.width - 10 - width
        anchors.verticalCenter: parent.verticalCenter
        // Named only on a pinned copy's row, so the other rows draw and keep no picture for it.
        name: root.pinned ? "pin" : ""
        size: 12
        color: root.selected ? "white" : AppStyle.orange
    }

    Rectangle {
        objectName: "hairline"
        visible: root.separator && !root.selected
        x: 59
        width: Math.max(0, root.width - 59 - 10)
        height: 0.5
        anchors.bottom: parent.bottom
        color: AppStyle.hairline
    }
}
