import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// One pinboard in the sidebar: a sidebar row with the board's tile, name and count, or, while
// it is the board being renamed, a field that takes the new name in place. Return, Escape and
// the focus leaving for anything but a menu all commit; renaming another board ends this one
// unrenamed. The context menu and copy drops work in both looks.
Item {
    id: root

    required property LibrarySidebarModel sidebarModel
    required property int row
    required property string boardID
    required property string title
    required property string symbol
    required property string boardColour
    required property string trailing
    required property bool selected
    required property bool renaming

    readonly property var tileBoard: ({ color: root.boardColour, symbol: root.symbol })

    implicitHeight: 28
    height: 28

    SidebarRow {
        objectName: "boardRow"
        anchors.fill: parent
        visible: !root.renaming
        title: root.title
        count: root.trailing
        selected: root.selected
        targeted: drops.containsDrag
        glyph: Component {
            Item {
                PinboardTile {
                    anchors.centerIn: parent
                    board: root.tileBoard
                    size: 18
                }
            }
        }
        onClicked: root.sidebarModel.choose(root.row)
    }

    Rectangle {
        objectName: "renameLook"
        anchors.fill: parent
        visible: root.renaming
        radius: 8
        color: AppStyle.rowSelected

        PinboardTile {
            x: 8
            anchors.verticalCenter: parent.verticalCenter
            board: root.tileBoard
            size: 18
        }
        TextField {
            id: field
            objectName: "nameField"
            x: 8 + 18 + 9
            width: parent.width - x - 8
            anchors.verticalCenter: parent.verticalCenter
            placeholderText: "Name"
            font.pixelSize: 13
            background: null
            padding: 0
            selectByMouse: true
            onAccepted: root.commit()
            Keys.onEscapePressed: root.commit()
            onActiveFocusChanged: {
                if (!activeFocus && !root.focusWentToAMenu())
                    root.commit()
            }
        }
    }

    onRenamingChanged: beginRenaming()
    Component.onCompleted: beginRenaming()

    // The field shows the name, focused once it is on screen, with the name selected so that
    // what the person types replaces it.
    function beginRenaming() {
        if (!renaming)
            return
        field.text = root.title
        Qt.callLater(function () {
            if (!root.renaming)
                return
            field.forceActiveFocus()
            field.selectAll()
        })
    }

    function commit() {
        root.sidebarModel.commitRename(root.boardID, field.text)
    }

    // A context menu taking the focus is no reason to end renaming.
    function focusWentToAMenu() {
        const window = root.Window.window
        let item = window ? window.activeFocusItem : null
        const overlay = window ? window.Overlay.overlay : null
        while (item) {
            if (item === overlay)
                return true
            item = item.parent
        }
        return false
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: menu.popup()
    }

    // A copy dragged from the library lands on this board, in either look.
    CopyDropArea {
        id: drops
        objectName: "copyDrops"
        anchors.fill: parent
        onCopyDropped: (copyID) => root.sidebarModel.dropCopy(copyID, root.boardID)
    }

    Menu {
        id: menu
        objectName: "boardMenu"
        MenuItem {
            text: "Rename"
            onTriggered: root.sidebarModel.rename(root.boardID)
        }
        MenuItem {
            text: "Edit Pinboard\u2026"
            onTriggered: root.sidebarModel.edit(root.boardID)
        }
        MenuSeparator {}
        MenuItem {
            id: deleteItem
            text: "Delete \u201C" + root.title + "\u201D"
            contentItem: Text {
                // Room for a check mark only where the entry can show one, as the stock
                // entries beside it do.
                leftPadding: deleteItem.checkable && deleteItem.indicator ? deleteItem.indicator.width + deleteItem.spacing : 0
                text: deleteItem.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: deleteItem.font
                // Red cannot be read on the highlight's blue; there it reads as the stock
                // entries beside it do.
                color: deleteItem.highlighted ? deleteItem.palette.highlightedText : AppStyle.red
            }
            onTriggered: root.sidebarModel.remove(root.boardID)
        }
    }
}
