import QtQuick
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// One copy in the panel's result list: its picture, its title over its detail line, and at
// the end its place in the paste stack, a copy button while hovered, or its Ctrl+number. What
// it draws where is worked out by PanelListModel; this view only lays it out and binds.
Item {
    id: root

    required property ViewPictures pictures
    required property var picture
    required property string title
    required property string detail
    required property bool sensitive
    required property string appID
    required property bool showsGlyph
    required property string titleFont
    required property bool onAccent
    required property var stackNumber
    required property var number
    required property string trailing
    required property string background
    required property var marks

    signal copyClicked()

    readonly property color titleColour: onAccent ? GlassStyle.selectedText : GlassStyle.primaryText
    readonly property color secondaryColour: onAccent ? GlassStyle.selectedSecondaryText : GlassStyle.tertiaryText
    readonly property color markColour: onAccent ? Qt.rgba(1, 1, 1, 0.28) : GlassStyle.matchHighlight

    implicitHeight: 46

    // The trailing element as drawn. It follows `trailing` through the handler below, so that
    // the swaps the pointer brings (the copy button in place of the Ctrl+number, and back)
    // are known to be such before the elements' opacities change: only those fade. A row
    // that shows another copy or another number changes at once.
    property string shownTrailing: "none"
    property bool hoverSwap: false
    onTrailingChanged: {
        hoverSwap = (trailing === "copyButton") !== (shownTrailing === "copyButton")
        shownTrailing = trailing
    }
    Component.onCompleted: {
        hoverSwap = false
        shownTrailing = trailing
    }

    // The font with `spacing` points between letters.
    function tracked(base, spacing) {
        const made = Qt.font({ family: base.family, weight: base.weight, letterSpacing: spacing })
        if (base.pixelSize > 0)
            made.pixelSize = base.pixelSize
        else
            made.pointSize = base.pointSize
        return made
    }

    // The trailing element's room: its width while anything of it shows, else none.
    readonly property real trailingWidth: shownTrailing === "stackNumber" ? 22
                                          : shownTrailing === "copyButton" ? 26
                                          : shownTrailing === "shortcut" ? shortcut.implicitWidth : 0
    readonly property bool trailingShown: shownTrailing !== "none" || copyButton.visible || shortcut.visible

    // Where Qt Quick draws in software, a row that shows something else is redrawn whole.
    RowRepaintArea {
        id: wholeRow
        anchors.fill: parent
        visible: GraphicsInfo.api === GraphicsInfo.Software
    }
    // New marks redraw only the rows where they moved: most rows of a keystroke show none of
    // the word typed on.
    onTitleChanged: wholeRow.update()
    onDetailChanged: wholeRow.update()
    onPictureChanged: wholeRow.update()

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 12
        antialiasing: true
        visible: root.background !== "none"
        color: root.background === "stacked" ? GlassStyle.accentFill
               : root.background === "accent" ? GlassStyle.accent
               : root.background === "control" ? GlassStyle.controlFill : "transparent"
        border.width: root.background === "stacked" ? 1 : 0
        border.color: Qt.rgba(GlassStyle.accent.r, GlassStyle.accent.g, GlassStyle.accent.b, 0.28)
    }

    // Placed by hand rather than by layouts: a row is made or rebound for every copy that
    // scrolls or is typed into view. Picture, 10 apart from the texts, 10 apart from the
    // trailing element while it shows; 10 in from either end; all centred down the row.
    RowThumb {
        objectName: "thumb"
        x: 10
        y: Math.ceil((root.height - 30) / 2)
        width: 30
        height: 30
        pictures: root.pictures
        item: root.picture
        selected: root.onAccent
        size: 30
    }

    Item {
        id: texts
        x: 50
        width: Math.max(0, root.width - 60 - (root.trailingShown ? root.trailingWidth + 10 : 0))
        height: (root.sensitive ? sensitiveTitle.implicitHeight : title.implicitHeight) + 2 + detailLine.height
        y: Math.ceil((root.height - height) / 2)

        Loader {
            id: sensitiveTitle
            objectName: "sensitiveTitle"
            active: root.sensitive
            width: texts.width
            sourceComponent: Row {
                spacing: 4
                clip: true
                Text {
                    text: root.title
                    textFormat: Text.PlainText
                    font: GlassStyle.rowTitleFont
                    color: root.titleColour
                    maximumLineCount: 1
                }
                Text {
                    text: "••••••"
                    textFormat: Text.PlainText
                    font: root.tracked(GlassStyle.rowTitleFont, 2)
                    color: root.secondaryColour
                }
            }
        }
        MarkedText {
            id: title
            objectName: "title"
            visible: !root.sensitive
            width: texts.width
            height: implicitHeight
            text: root.sensitive ? "" : root.title
            marks: root.marks
            onMarksMoved: wholeRow.update()
            markColor: root.markColour
            color: root.titleColour
            font: root.titleFont === "code" ? GlassStyle.rowCodeFont
                  : root.titleFont === "colour" ? Qt.font({ family: GlassStyle.rowCodeFont.family,
                                                             pixelSize: 13, weight: Font.Medium })
                  : GlassStyle.rowTitleFont
        }
        Item {
            id: detailLine
            y: (root.sensitive ? sensitiveTitle.implicitHeight : title.implicitHeight) + 2
            width: texts.width
            height: Math.max(glyph.implicitHeight, detail.implicitHeight)
            AppGlyph {
                id: glyph
                objectName: "glyph"
                y: Math.ceil((detailLine.height - height) / 2)
                width: implicitWidth
                height: implicitHeight
                pictures: root.pictures
                bundleID: root.showsGlyph ? root.appID : ""
                size: 13
            }
            MarkedText {
                id: detail
                objectName: "detail"
                x: glyph.visible ? glyph.width + 5 : 0
                y: Math.ceil((detailLine.height - height) / 2)
                width: Math.max(0, detailLine.width - x)
                height: implicitHeight
                text: root.detail
                marks: root.marks
                onMarksMoved: wholeRow.update()
                markColor: root.markColour
                color: root.secondaryColour
                font: GlassStyle.rowDetailFont
            }
        }
    }

    Item {
        objectName: "trailing"
        x: root.width - 10 - width
        y: Math.ceil((root.height - height) / 2)
        width: root.trailingWidth
        height: 26
        visible: root.trailingShown

        // Made only for a copy in the stack.
        Loader {
            objectName: "stackNumber"
            active: root.shownTrailing === "stackNumber"
            anchors.centerIn: parent
            sourceComponent: Rectangle {
                width: 22
                height: 22
                radius: 11
                color: GlassStyle.accent
                Text {
                    anchors.centerIn: parent
                    text: root.stackNumber === undefined ? "" : String(root.stackNumber)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: true
                    color: GlassStyle.selectedText
                }
            }
        }
        // Made when the pointer brings it and kept only while it fades out.
        Loader {
            id: copyButton
            objectName: "copyButton"
            readonly property bool shown: root.shownTrailing === "copyButton"
            // Shown at once; kept while it fades out, taking no clicks.
            active: shown || opacity > 0
            visible: active
            enabled: shown
            opacity: shown ? 1 : 0
            Behavior on opacity {
                enabled: root.hoverSwap
                NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
            }
            anchors.centerIn: parent
            sourceComponent: RowCopyButton {
                onAccent: root.onAccent
                onClicked: root.copyClicked()
            }
        }
        Text {
            id: shortcut
            objectName: "shortcut"
            readonly property bool shown: root.shownTrailing === "shortcut"
            visible: shown || opacity > 0
            opacity: shown ? 1 : 0
            Behavior on opacity {
                enabled: root.hoverSwap
                NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
            }
            anchors.centerIn: parent
            text: root.number === undefined ? "" : KeyCaption.text("⌘" + root.number)
            textFormat: Text.PlainText
            font: GlassStyle.rowShortcutFont
            color: root.secondaryColour
        }
    }
}
