import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Library
import Pellmar.Common

// The selected copy's text in an editable box, saved a moment after typing stops (`saver` says
// when), with a note under it when the copy was edited (and "Revert") or is rich text, and the
// counts of its text unless `compact`. The text is always plain. Everything it shows is of the
// saver's copy, never of a copy the pane moves on to while this editor goes; and only what the
// person types or pastes reaches the saver, never a change the boxes make to their own text.
ColumnLayout {
    id: root

    required property DraftSaver saver
    property bool compact: false
    readonly property font editorFont: Qt.font({
        family: root.isCode ? GlassStyle.previewCodeFont.family : AppStyle.infoFont.family,
        // 14.5 points, rounded up to whole pixels as the style tokens round.
        pixelSize: root.isCode ? 13 : 15
    })

    readonly property bool isCode: saver.kind === "code"
    readonly property bool focused: editor.activeFocus || pieceList.activeFocus
    // Pixels of leading under each line: 4 for code, 6 for the rest.
    readonly property real lineSpacing: isCode ? 4 : 6

    spacing: 10

    Component.onCompleted: {
        root.saver.appear()
        root.showSaverText()
    }
    Component.onDestruction: root.saver.leave()

    // A long text is shown in pieces (DraftPieces), each laid out by a box of its own; the one
    // editor box holds only a text short enough to lay out at once.
    DraftPieces {
        id: pieces
        saver: root.saver
        // The boxes of the pieces before are gone: the person typing or pasting goes on where
        // they were, in whichever box now holds that place.
        onRecut: {
            root.showSaverText()
            if (root.typing && root.typing.focused)
                root.placeCursor(root.typing.position)
        }
        // The cursor goes after a paste they took once the key or the click that pasted is
        // handled: the box it went to is gone with the pieces cut anew, and the list, which
        // holds the keyboard meanwhile, would keep it.
        onInserted: end => Qt.callLater(root.placeCursor, end)
    }

    // Set while the box is given the saver's text, which is no edit of the person's.
    property bool showing: false
    // While a box hands what the person typed on: where in the whole text its cursor is, and
    // whether it has the keyboard.
    property var typing: null

    // Box `row` (-1: the one box of a text shown whole) now reads what the person typed. The
    // boxes made for new pieces meanwhile report their first text too, inside this call.
    function typed(row, box) {
        const outer = root.typing
        root.typing = { position: (row < 0 ? 0 : pieces.startOf(row)) + box.cursorPosition, focused: box.activeFocus }
        if (row < 0)
            root.saver.edit(box.text)
        else
            pieces.edit(row, box.text)
        root.typing = outer
    }

    // A paste into box `row` that is too long for it goes through the pieces, which cut the
    // text anew; true when they took it. A middle click's paste goes the same way
    // (MiddleClickPaste).
    function paste(row, box) {
        return pieces.paste(row, box.selectionStart, box.selectionEnd) >= 0
    }

    // The keyboard and the cursor to unit `position` of the whole text, in the box that shows it.
    function placeCursor(position) {
        if (!pieces.piecewise) {
            editor.forceActiveFocus()
            editor.cursorPosition = Math.min(position, editor.length)
            return
        }
        const place = pieces.placeOf(position)
        if (place.row < 0)
            return
        pieceList.positionViewAtIndex(place.row, ListView.Contain)
        const box = pieceList.itemAtIndex(place.row)
        if (!box)
            return
        box.forceActiveFocus()
        box.cursorPosition = place.offset
    }

    function showSaverText() {
        const whole = root.saver.text
        const text = whole.length > pieces.wholeLength ? "" : whole
        if (editor.text === text)
            return
        root.showing = true
        editor.text = text
        root.showing = false
    }

    Connections {
        target: root.saver
        function onTextChanged() { root.showSaverText() }
    }

    Item {
        objectName: "box"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 96

        Rectangle {
            objectName: "fill"
            anchors.fill: parent
            radius: 12
            color: AppStyle.editorFill
            // One device pixel, not half a point: the software renderer drops a half-pixel
            // line that falls between pixels, and the frame lost its bottom edge.
            border.width: GlassStyle.hairline
            border.color: AppStyle.editorStroke
        }

        ScrollView {
            visible: !pieces.piecewise
            anchors.fill: parent
            anchors.leftMargin: 13
            anchors.rightMargin: 13
            anchors.topMargin: 11
            anchors.bottomMargin: 11

            TextArea {
                id: editor
                objectName: "editor"
                background: null
                padding: 0
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                font: root.editorFont
                color: AppStyle.ink
                selectionColor: AppStyle.focusTint
                selectedTextColor: AppStyle.ink
                // Hidden while the text is in pieces, the box holds nothing of it: no change of
                // its own is an edit then.
                onTextChanged: if (!root.showing && !pieces.piecewise) root.typed(-1, editor)
                onActiveFocusChanged: root.saver.setFocused(activeFocus)
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Paste) && root.paste(-1, editor))
                        event.accepted = true
                }

                EditorLineSpacing {
                    document: editor.textDocument
                    spacing: root.lineSpacing
                }
                // A middle click's paste takes the paste key's way.
                MiddleClickPaste {
                    target: editor
                    draft: pieces
                    row: -1
                }
            }
        }

        ListView {
            id: pieceList
            objectName: "pieces"
            visible: pieces.piecewise
            anchors.fill: parent
            anchors.leftMargin: 13
            anchors.rightMargin: 13
            anchors.topMargin: 11
            anchors.bottomMargin: 11
            clip: true
            model: pieces
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            ScrollBar.vertical: ScrollBar {}
            onActiveFocusChanged: root.saver.setFocused(activeFocus)

            delegate: TextEdit {
                id: box
                objectName: "piece"
                required property int index
                required property string pieceText

                width: ListView.view.width
                textFormat: TextEdit.PlainText
                wrapMode: TextEdit.Wrap
                selectByMouse: true
                font: root.editorFont
                color: AppStyle.ink
                selectionColor: AppStyle.focusTint
                selectedTextColor: AppStyle.ink
                text: pieceText
                onTextChanged: root.typed(index, box)
                Keys.onPressed: event => {
                    if (event.matches(StandardKey.Paste) && root.paste(box.index, box))
                        event.accepted = true
                }

                EditorLineSpacing {
                    document: box.textDocument
                    spacing: root.lineSpacing
                }
                MiddleClickPaste {
                    target: box
                    draft: pieces
                    row: box.index
                }
            }
        }

        Rectangle {
            objectName: "focusRing"
            anchors.fill: parent
            anchors.margins: -2.5
            radius: 14.5
            color: "transparent"
            border.width: 4
            border.color: AppStyle.focusTint
            opacity: root.focused ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation {
                    duration: PellmarMotion.quick.duration
                    easing: PellmarMotion.quick.easing
                }
            }
        }
    }

    RowLayout {
        id: status
        objectName: "status"
        Layout.fillWidth: true
        Layout.topMargin: -4
        spacing: 12

        // What the row leaves the note: the row's width less everything else in it and the
        // spaces between, the spacer at its least. The note is given that width, never more
        // than its one line measured apart from it: a wrapping text left to share the row's
        // room with the spacer was laid out over the counts, once its new lines had asked the
        // row for more height while the row was placing its items. The width is the editor's,
        // which is set before the editor lays out its rows; the row's own is set while it does,
        // and a note that followed that changed the row again in the same pass.
        readonly property real noteRoom: Math.max(0, root.width - spacing - 8
            - (editedBadge.visible ? editedBadge.implicitWidth + spacing : 0)
            - (revert.visible ? revert.implicitWidth + spacing : 0)
            - (counts.visible ? counts.implicitWidth + spacing : 0))

        Rectangle {
            id: editedBadge
            objectName: "editedBadge"
            visible: root.saver.edited
            implicitWidth: editedText.implicitWidth + 16
            implicitHeight: 20
            radius: 10
            color: AppStyle.accentTint

            Text {
                id: editedText
                anchors.centerIn: parent
                text: "Edited"
                textFormat: Text.PlainText
                font.pixelSize: 12 // 11.5 rounded up
                font.weight: Font.DemiBold
                color: AppStyle.accentText
            }
        }
        TextMetrics {
            id: noteLine
            font: note.font
            text: note.text
        }
        Text {
            id: note
            objectName: "note"
            visible: text !== ""
            Layout.preferredWidth: Math.min(Math.ceil(noteLine.advanceWidth), status.noteRoom)
            Layout.maximumWidth: Layout.preferredWidth
            text: root.saver.edited ? "Pastes your version. The original is kept."
                : root.saver.kind === "richText" ? "Edits paste as plain text; Revert restores the formatting." : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            color: AppStyle.inkTertiary
        }
        PressFade {
            id: revert
            objectName: "revert"
            visible: root.saver.edited
            implicitWidth: revertText.implicitWidth
            implicitHeight: revertText.implicitHeight
            Accessible.role: Accessible.Button
            Accessible.name: "Revert"
            onClicked: root.saver.revert()
            contentItem: Text {
                id: revertText
                text: "Revert"
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: AppStyle.accentText
            }
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Text {
            id: counts
            objectName: "counts"
            visible: !root.compact
            text: root.saver.counts
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 12
            color: AppStyle.inkTertiary
        }
    }
}
