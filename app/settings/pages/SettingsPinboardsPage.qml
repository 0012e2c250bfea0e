import QtQuick
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Settings
import Pellmar.Common

// The Pinboards page: the boards in the order the library's sidebar and the panel follow, one
// chosen, added with + and deleted with − after asking; rows are put in order by dragging them;
// the chosen board is edited under the list. Row drags stay inside this window: the dragged
// board is known by the list, never carried as text, and drops from other programs are refused.
ColumnLayout {
    id: root

    property QtObject engine
    property QtObject context
    // The list, for tests.
    readonly property alias pinboards: pinboards

    readonly property string dragKey: "app.orlanthe.vavi.pinboard-row"

    spacing: 0

    SettingsPinboards {
        id: pinboards
        objectName: "pinboards"
        engine: root.engine
        library: root.context ? root.context.library : null
    }

    SettingsHeading {
        text: "Your pinboards"
        first: true
    }
    SettingsGroup {
        objectName: "listGroup"

        Item {
            objectName: "emptyText"
            Layout.fillWidth: true
            visible: pinboards.count === 0
            implicitHeight: Math.max(44, emptyLabel.implicitHeight)
            Text {
                id: emptyLabel
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                text: "No pinboards yet. Add one with +, then drag copies onto it in the main window."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13 // 12.5 points, rounded as the palette rounds its fonts
                color: AppStyle.inkSecondary
            }
        }

        ListView {
            id: rows
            objectName: "boardRows"
            Layout.fillWidth: true
            Layout.preferredHeight: contentHeight
            visible: pinboards.count > 0
            interactive: false
            model: pinboards
            moveDisplaced: Transition {
                NumberAnimation {
                    property: "y"
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }
            }
            move: moveDisplaced
            delegate: Item {
                id: row
                required property int index
                required property string boardID
                required property string name
                required property string boardColour
                required property string symbol
                required property string countText
                required property bool chosen
                required property bool separated
                required property bool dimmed

                objectName: "boardRow-" + index
                width: ListView.view ? ListView.view.width : 0
                height: 42
                // A screen reader reads the board by its name and count, and hears which one
                // is chosen.
                Accessible.role: Accessible.ListItem
                Accessible.name: countText !== "" ? name + ", " + countText : name
                Accessible.selected: chosen
                Accessible.selectable: true
                opacity: dimmed ? 0.4 : 1

                Rectangle {
                    objectName: "highlight"
                    x: -8
                    width: parent.width + 16
                    height: parent.height
                    radius: 8
                    visible: row.chosen
                    color: AppStyle.rowSelected
                    opacity: 0.75
                }
                Rectangle {
                    objectName: "separator"
                    width: parent.width
                    height: 0.5
                    visible: row.separated
                    color: AppStyle.hairline
                }
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    LineSymbol {
                        objectName: "handle"
                        name: "line.3.horizontal"
                        size: 13
                        color: AppStyle.glyphMuted
                    }
                    PinboardTile {
                        board: ({ color: row.boardColour, symbol: row.symbol })
                        size: 22
                    }
                    Text {
                        objectName: "name"
                        Layout.fillWidth: true
                        text: row.name
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: AppStyle.ink
                    }
                    Text {
                        objectName: "count"
                        text: row.countText
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: AppStyle.inkSecondary
                    }
                }
                MouseArea {
                    id: grip
                    objectName: "rowArea"
                    anchors.fill: parent
                    drag.target: ghost
                    drag.axis: Drag.YAxis
                    // A row dragged up or down is put in order, never taken by the page's
                    // scrolling.
                    preventStealing: true
                    onPressed: mouse => {
                        const at = row.mapToItem(ghost.parent, 0, 0)
                        ghost.x = at.x
                        ghost.y = at.y
                        ghost.width = row.width
                        ghost.height = row.height
                        ghost.Drag.hotSpot.x = mouse.x
                        ghost.Drag.hotSpot.y = mouse.y
                    }
                    onClicked: pinboards.select(row.boardID)
                    drag.onActiveChanged: {
                        if (drag.active) {
                            pinboards.startDrag(row.boardID)
                            ghost.Drag.active = true
                            return
                        }
                        if (ghost.Drag.target)
                            ghost.Drag.drop()
                        ghost.Drag.active = false
                        // However the drag ended, no row stays faint.
                        pinboards.endDrag()
                    }
                }
                DropArea {
                    objectName: "rowDrops"
                    anchors.fill: parent
                    keys: [root.dragKey]
                    onEntered: pinboards.enterRow(row.boardID)
                    onDropped: drop => {
                        drop.accept(Qt.MoveAction)
                        pinboards.dropOnRow(row.boardID)
                    }
                }
            }
        }

        SettingsListBar {
            objectName: "bar"
            addLabel: "Add a pinboard"
            addTip: "Add a Pinboard"
            removeLabel: "Delete the selected pinboard"
            removeTip: "Delete the Selected Pinboard"
            removable: pinboards.selectedID !== ""
            onAdd: pinboards.add()
            onRemove: root.confirmDelete()
        }
    }
    SettingsFootnote {
        text: "Drag to reorder. The sidebar and the panel follow this order."
    }

    SettingsHeading {
        objectName: "editorHeading"
        visible: pinboards.selectedID !== ""
        text: pinboards.selectedName
    }
    SettingsGroup {
        objectName: "editorGroup"
        visible: pinboards.selectedID !== ""
        // The editor edits through the library's view model; without one it is left out.
        Loader {
            objectName: "editor"
            Layout.fillWidth: true
            active: pinboards.selectedID !== "" && pinboards.library !== null
            sourceComponent: PinboardEditor {
                model: pinboards.library
                boardID: pinboards.selectedID
                compact: false
            }
        }
    }
    SettingsFootnote {
        objectName: "pinLine"
        Layout.topMargin: 8
        text: pinboards.pinLine
    }

    // The dragged row's stand-in: it follows the pointer, unseen, and tells the rows it passes.
    // It sits in a holder of no height so the layout never places it.
    Item {
        Layout.fillWidth: true
        Layout.preferredHeight: 0
        Item {
            id: ghost
            objectName: "dragGhost"
            opacity: 0
            Drag.keys: [root.dragKey]
            Drag.dragType: Drag.Internal
            Drag.supportedActions: Qt.MoveAction
            Drag.proposedAction: Qt.MoveAction
        }
    }

    FormConfirmation {
        id: deleting
        objectName: "deleteConfirmation"
        message: "Its copies stay in your history."
        onChosen: value => pinboards.deleteBoard(value)
    }

    // The confirmation names, and afterwards deletes, the board chosen when it opened.
    function confirmDelete() {
        if (pinboards.selectedID === "")
            return
        deleting.title = "Delete “" + pinboards.selectedName + "”?"
        deleting.choices = [{ value: pinboards.selectedID, title: "Delete Pinboard" }]
        deleting.open()
    }
}
