import QtQuick
import QtQuick.Controls

// A copy's text in the preview pane: read-only and selectable. The content is replaced only
// when the identity changes, so a refresh of the same copy keeps the selection and the scroll
// position, or when the document shown is replaced by its finished form.
ScrollView {
    id: root

    // The built text: a PreviewTextDocument.
    property QtObject document: null
    // Names the content. It starts unset, so that even an empty identity shows its text.
    property var identity: undefined
    // Padding left and right (width) and top and bottom (height). Read when the view is made.
    property size inset: Qt.size(0, 0)
    // Wrap at the view's width, or keep lines whole and scroll sideways. Read when made.
    property bool wraps: true

    QtObject {
        id: made
        property var identity: undefined
        property size inset
        property bool wraps: true
    }

    clip: true
    contentWidth: made.wraps ? availableWidth : Math.max(edit.implicitWidth, availableWidth)
    contentHeight: edit.implicitHeight
    ScrollBar.horizontal.policy: made.wraps ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded

    TextEdit {
        id: edit
        objectName: "previewTextEdit"
        width: root.contentWidth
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

    function show() {
        if (root.identity === made.identity)
            return
        made.identity = root.identity
        if (root.document)
            root.document.fillInto(edit.textDocument)
        else
            edit.clear()
        edit.deselect()
        edit.cursorPosition = 0
        root.contentItem.contentX = 0
        root.contentItem.contentY = 0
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
            const x = root.contentItem.contentX
            const y = root.contentItem.contentY
            root.document.fillInto(edit.textDocument)
            edit.deselect()
            root.contentItem.contentX = x
            root.contentItem.contentY = y
        }
    }

    Component.onCompleted: {
        made.inset = root.inset
        made.wraps = root.wraps
        show()
    }
}
