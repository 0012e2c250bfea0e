import QtQuick
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Library
import Pellmar.Common

// The selected copy's actions row: the paste button, "Copy" while keystrokes can be typed and
// the commands of the copy's kind, in the widest of six variants that fits (the paste button
// alone when none does), then the library's notice, which goes 2.4 s after each new text, and
// the Actions button.
Item {
    id: root

    required property LibraryDetailModel detail
    property QtObject ui: null

    // Worked out again whenever the copy shown changes.
    readonly property var variants: {
        root.detail.itemID
        root.detail.title
        return root.detail.actionVariants()
    }
    readonly property NoticeTimer noticeTimer: root.detail.noticeTimer(root)
    // What the buttons may take: the row less the smallest gap before the notice and the
    // Actions button.
    readonly property real room: Math.max(0, width - 8 - 3 * row.spacing - actionsButton.implicitWidth)
    readonly property int chosen: {
        const widths = []
        for (let i = 0; i < measures.children.length; ++i) {
            const each = measures.children[i]
            if (each.objectName === "measure")
                widths.push(each.implicitWidth)
        }
        return widths.length === root.variants.length ? DetailLayout.firstFitting(widths, room) : root.variants.length - 1
    }

    implicitHeight: row.implicitHeight

    // Every variant laid out unseen, so each one's width is known before one is chosen.
    Item {
        id: measures
        width: 0
        height: 0
        opacity: 0
        enabled: false

        Repeater {
            model: root.variants
            delegate: ButtonRow {
                required property var modelData
                objectName: "measure"
                buttons: modelData
            }
        }
    }

    RowLayout {
        id: row
        anchors.fill: parent
        spacing: 8

        ButtonRow {
            id: shown
            objectName: "buttons"
            Layout.alignment: Qt.AlignVCenter
            buttons: root.chosen >= 0 ? root.variants[root.chosen] : []
            runs: true
        }
        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 8
        }
        Text {
            objectName: "notice"
            Layout.maximumWidth: Math.max(0, root.width - shown.width - 8 - 3 * row.spacing - actionsButton.implicitWidth)
            Layout.alignment: Qt.AlignVCenter
            text: root.detail.notice
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 12
            color: LibraryStyle.inkTertiary
            opacity: text !== "" ? 1 : 0
            visible: opacity > 0
            Behavior on opacity {
                NumberAnimation {
                    duration: PellmarMotion.quick.duration
                    easing: PellmarMotion.quick.easing
                }
            }
        }
        ActionsMenuButton {
            id: actionsButton
            objectName: "actionsButton"
            Layout.alignment: Qt.AlignVCenter
            detail: root.detail
            ui: root.ui
        }
    }

    component ButtonRow: Row {
        id: buttonRow
        property var buttons: []
        // The shown row runs its buttons; the measuring ones only take room.
        property bool runs: false
        spacing: 8

        Repeater {
            model: buttonRow.buttons
            delegate: LibraryButton {
                required property var modelData
                required property int index
                objectName: "action"
                title: modelData.title
                key: modelData.key !== "" ? KeyCaption.text(modelData.key) : ""
                primary: modelData.primary
                onClicked: {
                    if (buttonRow.runs)
                        root.detail.runAction(root.chosen, index)
                }
            }
        }
    }
}
