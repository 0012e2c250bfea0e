import QtQuick
import QtQuick.Layouts
import Pellmar.Library
import Pellmar.Common

// The library's detail pane beside the list: a header row (the selected copy's toolbar and the
// window's search field) over the body of the selected copy, or "No copy selected". The body is
// made afresh whenever another copy is selected, so what it holds for one copy (a sensitive
// copy shown, a title being renamed, the editor's typing) starts over for the next.
Item {
    id: root

    required property QtObject model
    required property QtObject ui
    required property QtObject actions
    required property LibraryDetailModel detail

    // The search field has the keyboard focus.
    property bool searchFocused: false
    readonly property bool compact: DetailLayout.compact(width)

    // Each new value asks for the search field; the value found at creation asks nothing.
    Connections {
        target: root.ui
        function onFocusSearchChanged() {
            root.searchFocused = false
            root.searchFocused = true
        }
    }

    RowLayout {
        id: header
        objectName: "header"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.compact ? 20 : 28
        anchors.rightMargin: 16
        height: 58
        spacing: 10

        DetailToolbar {
            objectName: "toolbar"
            visible: root.detail.shown
            detail: root.detail
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        SearchField {
            objectName: "searchField"
            prompt: "Search"
            fieldWidth: 230
            minWidth: 140
            text: root.model.query
            onTextChanged: {
                if (root.model.query !== text)
                    root.model.query = text
            }
            fieldFocused: root.searchFocused
            onFieldFocusedChanged: root.searchFocused = fieldFocused
        }
    }

    Item {
        id: bodyArea
        anchors.top: header.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        // One body per selected copy, made again when the copy's id changes.
        Repeater {
            model: root.detail.shown ? [root.detail.itemID] : []
            delegate: DetailBody {
                width: bodyArea.width
                height: bodyArea.height
                detail: root.detail
                ui: root.ui
            }
        }

        Text {
            objectName: "empty"
            anchors.fill: parent
            visible: !root.detail.shown
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            text: "No copy selected"
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: AppStyle.inkTertiary
        }
    }
}
