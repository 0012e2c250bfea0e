import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Panel
import Pellmar.Library
import Pellmar.Common

// One pinboard's copies as cards in the board's own order, under a bar with the board's
// commands and a header with its tile, name and count. Dragging a card over the others moves it
// live (ReorderDrop over each card), a copy dragged in from elsewhere lands in front of the card
// it is dropped on, and the board's editor opens in a popover below "Edit Board". The page keeps
// nothing but the focus of its search field; the dragged card is the drag watch's.
Item {
    id: root

    required property LibraryListModel listModel
    required property QtObject model
    required property QtObject ui
    required property QtObject actions
    // Marks the card being dragged until a little after the drag ends.
    required property CardDragWatch dragWatch
    // A function while the sidebar is hidden, else null.
    property var showSidebar: null
    property bool searchFocused: false

    // The grid's measures, as PinboardCards counts its columns with them.
    readonly property real sideInset: 24
    readonly property real spacing: 16
    readonly property real widestColumn: 320
    readonly property real cardHeight: 176
    readonly property bool sidebarHidden: typeof showSidebar === "function"
    readonly property alias page: pageModel
    readonly property alias view: grid
    readonly property alias editor: popover

    PinboardPageModel {
        id: pageModel
        model: root.model
        actions: root.actions
        ui: root.ui
        onEditingChanged: root.showEditor()
    }

    PinboardCards {
        id: cards
        listModel: root.listModel
    }

    // The window's keys move by whole rows; the count follows every change of width.
    readonly property int columns: cards.columnsFor(content.width)
    onColumnsChanged: if (root.ui) root.ui.gridColumns = columns
    Component.onCompleted: {
        if (root.ui)
            root.ui.gridColumns = columns
        showEditor()
    }

    // Each new value asks for the search field; the value found at creation asks nothing.
    Connections {
        target: root.ui
        ignoreUnknownSignals: true
        function onFocusSearchChanged() {
            root.searchFocused = false
            root.searchFocused = true
        }
    }

    RowLayout {
        id: bar
        objectName: "bar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.sidebarHidden ? 80 : 18
        anchors.rightMargin: 16
        height: 58
        spacing: 10

        SidebarShowButton {
            objectName: "showSidebar"
            visible: root.sidebarHidden
            showAction: root.showSidebar
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        LabelCapsule {
            id: editCapsule
            objectName: "editBoard"
            onClicked: pageModel.edit()

            RowLayout {
                spacing: 6
                LineSymbol {
                    name: "pencil"
                    size: 12
                    color: editCapsule.foreground
                }
                Text {
                    text: "Edit Board"
                    textFormat: Text.PlainText
                    font: editCapsule.labelFont
                    color: editCapsule.foreground
                }
            }
        }
        LabelCapsule {
            id: stackCapsule
            objectName: "pasteStack"
            enabled: !root.listModel.empty
            onClicked: pageModel.pasteAsStack()

            RowLayout {
                spacing: 6
                LineSymbol {
                    name: "square.stack"
                    size: 12
                    color: stackCapsule.foreground
                }
                Text {
                    text: "Paste All as a Stack"
                    textFormat: Text.PlainText
                    font: stackCapsule.labelFont
                    color: stackCapsule.foreground
                }
            }
        }
        SearchField {
            objectName: "searchField"
            prompt: "Search " + (pageModel.board.name || "")
            fieldWidth: 200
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

    // Opens below the capsule while the UI state names this board as the one edited.
    Popup {
        id: popover
        parent: editCapsule
        objectName: "editorPopover"
        y: editCapsule.height + 6
        x: (editCapsule.width - width) / 2
        width: 400 + 2 * padding
        padding: 16
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: pageModel.stopEditing()

        background: Rectangle {
            radius: 10
            color: AppStyle.surfaceBackground
            border.width: GlassStyle.hairline
            border.color: AppStyle.hairline
        }
        contentItem: Loader {
            active: popover.visible
            sourceComponent: Component {
                PinboardEditor {
                    objectName: "boardEditor"
                    model: root.model
                    boardID: pageModel.boardID
                    compact: true
                }
            }
        }
    }

    RowLayout {
        id: header
        objectName: "header"
        anchors.top: bar.bottom
        anchors.topMargin: 6
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 16

        Item {
            implicitWidth: 56
            implicitHeight: 56
            // The board's colour at 0.3, 4 below, as the tile's shadow.
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 4
                anchors.bottomMargin: -4
                radius: 15
                color: AppStyle.pinboardColour(pageModel.board.color || "")
                opacity: 0.3
            }
            Rectangle {
                objectName: "boardTile"
                anchors.fill: parent
                radius: 15
                color: AppStyle.pinboardColour(pageModel.board.color || "")
            }
            LineSymbol {
                anchors.centerIn: parent
                name: pageModel.board.symbol || ""
                size: 26
                color: "white"
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text {
                objectName: "boardName"
                Layout.fillWidth: true
                text: pageModel.board.name || ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 26
                font.weight: Font.Bold
                font.letterSpacing: -0.5
                color: AppStyle.ink
            }
            Text {
                objectName: "boardSubtitle"
                Layout.fillWidth: true
                text: pageModel.subtitle
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 13
                color: AppStyle.inkTertiary
            }
        }
    }

    Item {
        id: content
        anchors.top: header.bottom
        anchors.topMargin: 18
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LibraryEmpty {
            objectName: "empty"
            anchors.fill: parent
            visible: root.listModel.empty
            listModel: root.listModel
        }

        GridView {
            id: grid
            objectName: "grid"
            anchors.fill: parent
            // Half the spacing either side of each card, so the outer cells meet the insets.
            anchors.leftMargin: root.sideInset - root.spacing / 2
            anchors.rightMargin: root.sideInset - root.spacing / 2
            visible: !root.listModel.empty
            model: cards
            activeFocusOnTab: false
            boundsBehavior: Flickable.StopAtBounds
            // The selection moves without scrolling the board.
            highlightFollowsCurrentItem: false
            currentIndex: -1
            cellWidth: width / root.columns
            cellHeight: root.cardHeight + root.spacing
            ScrollIndicator.vertical: ScrollIndicator {}
            // Cards scrolled past the top stay under the header, which takes its own clicks; the
            // software renderer, which draws no fade layer to cut them off, draws them there too.
            clip: true
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: PanelMask {
                mask: fade
            }

            header: Item {
                width: grid.width
                height: 14
            }
            footer: Item {
                width: grid.width
                // 18 above the note, of which the last row keeps 16; 40 below.
                height: note.implicitHeight + 2 + 40

                RowLayout {
                    id: note
                    objectName: "pinsNote"
                    x: root.spacing / 2 + 2
                    y: 2
                    width: parent.width - root.spacing - 4
                    spacing: 8
                    LineSymbol {
                        name: "pin"
                        size: 12
                        color: AppStyle.inkTertiary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: "Pins and pinboards never expire. Pins also show in Pellmar Corvel."
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: AppStyle.inkTertiary
                    }
                }
            }

            move: Transition {
                NumberAnimation {
                    properties: "x,y"
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }
            }
            moveDisplaced: move
            displaced: move

            delegate: Item {
                id: cell
                required property var card
                required property string copyID

                width: grid.cellWidth
                height: grid.cellHeight

                LibraryCardCell {
                    id: cardCell
                    // Centred in its column, never wider than the widest column.
                    width: Math.min(root.widestColumn, cell.width - root.spacing)
                    height: root.cardHeight
                    anchors.horizontalCenter: parent.horizontalCenter
                    card: cell.card
                    listModel: root.listModel
                    itemMenu: menu
                    onBoard: true
                    dragging: root.dragWatch.dragging
                    onDragStarted: id => root.dragWatch.began(id)
                    onDragEnded: root.dragWatch.ended()
                }
                ReorderDrop {
                    objectName: "reorderDrop"
                    anchors.fill: cardCell
                    model: root.model
                    board: pageModel.boardID
                    item: cell.copyID
                    dragging: root.dragWatch.dragging
                    onCardDropped: root.dragWatch.dropped()
                }
            }
        }

        Rectangle {
            id: fade
            anchors.fill: grid
            visible: false
            gradient: Gradient {
                GradientStop { position: 0; color: "black" }
                GradientStop { position: 0.86; color: "black" }
                GradientStop { position: 0.99; color: "transparent" }
            }
        }
    }

    LibraryItemMenu {
        id: menu
        objectName: "itemMenu"
        listModel: root.listModel
    }

    function showEditor() {
        if (pageModel.editing)
            popover.open()
        else
            popover.close()
    }
}
