import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Library
import Pellmar.Common

// The selected copy's text in an editable box, saved a moment after typing stops (`saver` says
// when), with a note under it when the copy was edited (and "Revert") or is rich text, and the
// counts of its text unless `compact`. The text is always plain.
ColumnLayout {
    id: root

    required property LibraryDetailModel detail
    required property DraftSaver saver
    property bool compact: false
    readonly property font editorFont: Qt.font({
        family: root.isCode ? GlassStyle.previewCodeFont.family : AppStyle.infoFont.family,
        // 14.5 points, rounded up to whole pixels as the style tokens round.
        pixelSize: root.isCode ? 13 : 15
    })

    readonly property bool isCode: detail.kind === "code"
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
    }

    // Set while the box is given the saver's text, which is no edit of the person's.
    property bool showing: false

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
                onTextChanged: if (!root.showing) root.saver.edit(text)
                onActiveFocusChanged: root.saver.setFocused(activeFocus)

                EditorLineSpacing {
                    document: editor.textDocument
                    spacing: root.lineSpacing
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
                onTextChanged: pieces.edit(index, text)

                EditorLineSpacing {
                    document: box.textDocument
                    spacing: root.lineSpacing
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
        objectName: "status"
        Layout.fillWidth: true
        Layout.topMargin: -4
        spacing: 12

        Rectangle {
            objectName: "editedBadge"
            visible: root.detail.edited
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
        Text {
            objectName: "note"
            visible: text !== ""
            Layout.fillWidth: true
            text: root.detail.edited ? "Pastes your version. The original is kept."
                : root.detail.kind === "richText" ? "Edits paste as plain text; Revert restores the formatting." : ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            font.pixelSize: 12
            color: AppStyle.inkTertiary
        }
        PressFade {
            objectName: "revert"
            visible: root.detail.edited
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
