import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.Common

// The one editor of a pinboard: its name, colour and symbol, and deleting it. The library shows
// it compact, with a small header, in a popover of the board's page; the settings window shows
// it without the header. Colour and symbol change at once; the name when Return is pressed or
// the field loses the focus (a blank name keeps the stored one, and the field is left as typed).
// The field takes the stored name when shown, when given another board, and when the name
// changes elsewhere while the field is not being typed in. The editor keeps nothing of the
// board itself: it reads it by id from the engine's boards, so a change shows as soon as the
// engine publishes it.
ColumnLayout {
    id: root

    // The library's view model.
    required property QtObject model
    // The id of the board edited, as text.
    property string boardID
    property bool compact: false

    // The board as the engine has it now: {id, name, color, symbol}, or empty once it is gone.
    readonly property var board: editing.revision >= 0 ? editing.board(boardID) : ({})
    readonly property string storedName: board.name !== undefined ? board.name : ""
    readonly property alias nameField: field
    readonly property alias confirmation: confirm

    spacing: 0

    PinboardEditing {
        id: editing
        model: root.model
    }

    // Read from the engine here: the board's own binding may not have followed the id yet.
    onBoardIDChanged: field.text = editing.board(boardID).name || ""
    onStoredNameChanged: {
        if (!field.activeFocus)
            field.text = root.storedName
    }
    Component.onCompleted: field.text = root.storedName

    RowLayout {
        objectName: "header"
        visible: root.compact
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 10
        spacing: 10

        PinboardTile {
            objectName: "headerTile"
            board: root.board
            size: 28
        }
        Text {
            text: "Edit Pinboard"
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppStyle.ink
        }
    }

    FormRow {
        objectName: "nameRow"
        title: "Name"

        TextField {
            id: field
            objectName: "nameField"
            implicitWidth: 220
            placeholderText: "Name"
            // Drawn in the window's own colours, so that the name reads in dark mode too.
            color: AppStyle.ink
            placeholderTextColor: AppStyle.inkTertiary
            background: Rectangle {
                radius: 5
                color: AppStyle.controlFill
                border.width: field.activeFocus ? 2 : 0
                border.color: AppStyle.accent
            }
            selectByMouse: true
            Accessible.name: "Name"
            onAccepted: root.commitName()
            onActiveFocusChanged: {
                if (activeFocus)
                    return
                root.commitName()
                // Spaces around a name the engine kept are dropped from the field too.
                if (text.trim() === root.storedName)
                    text = root.storedName
            }
        }
    }
    FormDivider {}

    FormRow {
        objectName: "colourRow"
        title: "Colour"

        Row {
            spacing: 8
            Repeater {
                model: editing.colours
                delegate: PressFade {
                    id: swatch
                    required property string modelData
                    readonly property bool chosen: root.board.color === modelData
                    objectName: "swatch"
                    implicitWidth: 26
                    implicitHeight: 26
                    hoverEnabled: true
                    toolTip: editing.colourLabel(modelData)
                    Accessible.name: editing.colourLabel(modelData)
                    Accessible.selected: chosen
                    Accessible.selectable: true
                    onClicked: editing.recolour(root.boardID, modelData)

                    Rectangle {
                        x: 2
                        y: 2
                        width: 22
                        height: 22
                        radius: 11
                        color: AppStyle.pinboardColour(swatch.modelData)
                        border.width: 0.5
                        border.color: Qt.rgba(0, 0, 0, 0.12)
                    }
                    Rectangle {
                        objectName: "ring"
                        anchors.fill: parent
                        radius: 13
                        color: "transparent"
                        border.width: 1.5
                        border.color: swatch.chosen
                                      ? Qt.rgba(AppStyle.ink.r, AppStyle.ink.g, AppStyle.ink.b, 0.45)
                                      : "transparent"
                    }
                }
            }
        }
    }
    FormDivider {}

    FormRow {
        objectName: "symbolRow"
        title: "Symbol"
        alignTop: true

        Item {
            implicitWidth: 300
            implicitHeight: symbols.implicitHeight

            Grid {
                id: symbols
                anchors.right: parent.right
                columns: 8
                columnSpacing: 6
                rowSpacing: 6

                Repeater {
                    model: editing.symbols
                    delegate: PressFade {
                        id: tile
                        required property string modelData
                        readonly property bool chosen: root.board.symbol === modelData
                        objectName: "symbolTile"
                        implicitWidth: 32
                        implicitHeight: 30
                        Accessible.name: editing.symbolLabel(modelData)
                        Accessible.selected: chosen
                        Accessible.selectable: true
                        onClicked: editing.setSymbol(root.boardID, modelData)

                        Rectangle {
                            anchors.fill: parent
                            radius: 7
                            color: tile.chosen ? AppStyle.pinboardColour(root.board.color || "")
                                               : AppStyle.controlFill
                        }
                        LineSymbol {
                            anchors.centerIn: parent
                            name: tile.modelData
                            size: 14
                            color: tile.chosen ? "white" : AppStyle.inkSecondary
                        }
                    }
                }
            }
        }
    }
    FormDivider {}

    FormRow {
        id: deleteRow
        objectName: "deleteRow"
        title: "Delete this pinboard"
        detail: "Its copies stay in your history."

        FormButton {
            objectName: "deleteButton"
            title: "Delete \u201C" + deleteName.elidedText + "\u201D\u2026"
            destructive: true
            onClicked: root.askToDelete()
        }
        // A long name is shortened inside its quotes, so the button takes at most half the row
        // and leaves the explanation its line.
        TextMetrics {
            id: deleteName
            font.pixelSize: 13
            text: root.storedName
            elide: Text.ElideRight
            elideWidth: Math.max(40, deleteRow.width / 2 - 24 - deleteWords.advanceWidth("Delete \u201C\u201D\u2026"))
        }
        FontMetrics {
            id: deleteWords
            font.pixelSize: 13
        }
    }

    FormConfirmation {
        id: confirm
        objectName: "deleteConfirmation"
        // Set when the question is asked: the board it names is the one deleted.
        property string askedFor
        parent: Overlay.overlay
        message: "Its copies stay in your history."
        choices: [{ value: "delete", title: "Delete Pinboard" }]
        onChosen: editing.remove(askedFor)
    }

    function commitName() {
        editing.rename(root.boardID, field.text)
    }

    function askToDelete() {
        confirm.askedFor = root.boardID
        confirm.title = "Delete \u201C" + root.storedName + "\u201D?"
        confirm.open()
    }
}
