import QtQuick
import Pellmar.Panel

// A copy's text in the preview pane: read-only and selectable, scrolled in a Flickable with thin
// indicators of its own. The content is replaced only when the identity changes, so a refresh
// of the same copy keeps the selection and the scroll position, or when the document shown is
// replaced by its finished form.
Item {
    id: root

    // The built text: a PreviewTextDocument.
    property QtObject document: null
    // Names the content. It starts unset, so that even an empty identity shows its text.
    property var identity: undefined
    // Padding left and right (width) and top and bottom (height). Read when the content is
    // replaced.
    property size inset: Qt.size(0, 0)
    // Wrap at the view's width, or keep lines whole and scroll sideways. Read when the content
    // is replaced.
    property bool wraps: true
    // The scrolled view, for what follows its position.
    readonly property alias flickable: view

    QtObject {
        id: made
        property var identity: undefined
        property size inset
        property bool wraps: true
    }

    Flickable {
        id: view
        anchors.fill: parent
        // The view scrolls: its edges cut the text it has scrolled past, nothing else does.
        clip: true
        // Whole lines are as wide as the text's own width, read from its laid out content and not
        // its implicit width: the edit works that out afresh when its width is set, so a binding
        // over it that sets its width fed on itself and Qt gave up on it.
        contentWidth: made.wraps ? width : Math.max(edit.contentWidth + edit.leftPadding + edit.rightPadding, width)
        contentHeight: edit.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        TextEdit {
            id: edit
            objectName: "previewTextEdit"
            width: view.contentWidth
            readOnly: true
            selectByMouse: true
            persistentSelection: true
            // Content arrives as a built document; no markup is ever parsed.
            textFormat: TextEdit.PlainText
            wrapMode: made.wraps ? TextEdit.Wrap : TextEdit.NoWrap
            leftPadding: made.inset.width
            rightPadding: made.inset.width
            topPadding: made.inset.height
            bottomPadding: made.inset.height
        }
    }

    PanelScrollIndicator {
        objectName: "verticalIndicator"
        flickable: view
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.right: parent.right
    }
    PanelScrollIndicator {
        objectName: "horizontalIndicator"
        flickable: view
        orientation: Qt.Horizontal
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
    }

    function show() {
        if (root.identity === made.identity)
            return
        made.identity = root.identity
        // Another copy's text starts where a new view would: at the top, nothing selected,
        // nothing still moving, laid out as this copy asks.
        view.cancelFlick()
        made.inset = root.inset
        made.wraps = root.wraps
        if (root.document)
            root.document.fillInto(edit.textDocument)
        else
            edit.clear()
        edit.deselect()
        edit.cursorPosition = 0
        view.contentX = 0
        view.contentY = 0
    }

    // Both may change together; look once they have.
    onIdentityChanged: Qt.callLater(show)
    onDocumentChanged: Qt.callLater(show)

    // The text shown was a stand-in (a rich copy's plain text) and its finished form arrived:
    // the same copy, so the view fills again where it stands. Only the document shown is
    // listened to, so a text that arrives for a copy no longer shown changes nothing.
    Connections {
        target: root.document
        ignoreUnknownSignals: true

        function onReplaced() {
            if (made.identity !== root.identity)
                return
            const x = view.contentX
            const y = view.contentY
            root.document.fillInto(edit.textDocument)
            edit.deselect()
            view.contentX = x
            view.contentY = y
        }
    }

    Component.onCompleted: show()
}
