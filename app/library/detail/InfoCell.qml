import QtQuick
import QtQuick.Layouts
import Pellmar.Library
import Pellmar.Common

// One row of the selected copy's information: its key beside its value (36 high, the key in a
// column 76 wide), or above it when `stacked`. A "Where" value is cut in the middle, so a path
// keeps its start and its file name; the source shows its application's icon; the pinboards
// row shows the copy's boards as chips, as many of three as fit and "+N" for the rest, or a menu
// that puts the copy on one.
Item {
    id: root

    required property var row
    required property LibraryDetailModel detail
    property bool stacked: false

    readonly property real keyWidth: 76
    readonly property real valueWidth: stacked ? width : Math.max(0, width - keyWidth - 8)

    implicitHeight: stacked ? 6 + stackedKey.implicitHeight + 2 + 22 + 5 : 36

    Rectangle {
        objectName: "hairline"
        width: parent.width
        height: 0.5
        color: AppStyle.hairline
    }

    Text {
        id: sideKey
        objectName: "key"
        visible: !root.stacked
        width: root.keyWidth
        height: 36
        verticalAlignment: Text.AlignVCenter
        text: root.row.key
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: AppStyle.infoSmallFont
        color: AppStyle.inkTertiary
    }
    Text {
        id: stackedKey
        objectName: "stackedKey"
        visible: root.stacked
        y: 6
        width: root.width
        text: root.row.key
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font.pixelSize: 12 // 11.5 rounded up
        color: AppStyle.inkTertiary
    }

    RowLayout {
        id: value
        objectName: "value"
        x: root.stacked ? 0 : root.keyWidth + 8
        y: root.stacked ? 6 + stackedKey.implicitHeight + 2 : 0
        width: root.valueWidth
        height: root.stacked ? 22 : 36
        spacing: 8

        // Asked for the icon in the source row only: every other row would look it up and
        // load it just to hide it.
        AppGlyph {
            objectName: "glyph"
            visible: root.row.kind === "source" && hasIcon
            pictures: root.detail.pictures
            bundleID: root.row.kind === "source" ? root.detail.appID : ""
            size: 14
        }
        Text {
            objectName: "text"
            visible: root.row.kind !== "pinboards"
            Layout.fillWidth: true
            text: root.row.value
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: root.row.key === "Where" ? Text.ElideMiddle : Text.ElideRight
            font: AppStyle.infoFont
            color: AppStyle.ink
        }

        // The pinboards row's menu or chips, made in that row alone: no other row needs them or
        // the measures that fit the chips.
        Loader {
            active: root.row.kind === "pinboards"
            visible: active
            sourceComponent: boardsValue
        }
        Item {
            Layout.fillWidth: true
        }
    }

    Component {
        id: boardsValue
        Row {
            id: boardsRow
            readonly property var boards: root.detail.boards
            readonly property int chipsShown: DetailLayout.chipsShown(
                boards.length,
                [chipRoom + name0.advanceWidth, chipRoom + name1.advanceWidth, chipRoom + name2.advanceWidth],
                [plus1.advanceWidth, plus2.advanceWidth, plus3.advanceWidth], root.valueWidth)
            // A chip's width besides its name: its insets, tile and the tile's gap.
            readonly property real chipRoom: 4 + 15 + 5 + 8

            MenuButton {
                id: addMenu
                objectName: "addToBoard"
                visible: boardsRow.boards.length === 0
                implicitWidth: addLabel.implicitWidth
                implicitHeight: addLabel.implicitHeight
                contentItem: Text {
                    id: addLabel
                    text: "Add to a pinboard…"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.DemiBold
                    color: AppStyle.accentText
                }
                items: function () {
                    const entries = []
                    const all = root.detail.allBoards()
                    for (let i = 0; i < all.length; ++i) {
                        const id = all[i].id
                        entries.push({ title: all[i].name, action: function () { root.detail.addToBoard(id) } })
                    }
                    entries.push({ title: "" })
                    entries.push({ title: "New Pinboard", action: function () { root.detail.addToNewPinboard() } })
                    return entries
                }
            }

            // The chips sit in a Row the layout sees as one item: a Repeater straight in a layout
            // whose model changes while it is arranged leaves Qt 6.4's layout with a destroyed item.
            Row {
                objectName: "chips"
                visible: boardsRow.chipsShown > 0
                spacing: DetailLayout.chipSpacing

                Repeater {
                    model: boardsRow.chipsShown
                    delegate: BoardChip {
                        required property int index
                        objectName: "chip"
                        board: boardsRow.boards[index]
                        width: Math.min(naturalWidth, root.valueWidth)
                        open: function () { root.detail.showBoard(boardsRow.boards[index].id) }
                    }
                }
                Text {
                    objectName: "overflow"
                    visible: boardsRow.boards.length > boardsRow.chipsShown
                    height: 22
                    verticalAlignment: Text.AlignVCenter
                    text: "+" + (boardsRow.boards.length - boardsRow.chipsShown)
                    textFormat: Text.PlainText
                    font: AppStyle.infoFont
                    color: AppStyle.inkTertiary
                }
            }

            // The widths of the candidate lines' parts: the first three chips and the "+N" after one,
            // two and three of them.
            TextMetrics { id: name0; font.pixelSize: 12; font.weight: Font.DemiBold; text: boardsRow.boards.length > 0 ? boardsRow.boards[0].name : "" }
            TextMetrics { id: name1; font.pixelSize: 12; font.weight: Font.DemiBold; text: boardsRow.boards.length > 1 ? boardsRow.boards[1].name : "" }
            TextMetrics { id: name2; font.pixelSize: 12; font.weight: Font.DemiBold; text: boardsRow.boards.length > 2 ? boardsRow.boards[2].name : "" }
            TextMetrics { id: plus1; font: AppStyle.infoFont; text: "+" + (boardsRow.boards.length - 1) }
            TextMetrics { id: plus2; font: AppStyle.infoFont; text: "+" + (boardsRow.boards.length - 2) }
            TextMetrics { id: plus3; font: AppStyle.infoFont; text: "+" + (boardsRow.boards.length - 3) }
        }
    }
}
