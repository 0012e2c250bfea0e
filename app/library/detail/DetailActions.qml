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
    // The variants share their few texts: each title and key hint is measured once, with the
    // fonts the buttons use, and a variant's width is worked out as its row lays it out, rather
    // than every variant's buttons being built only to be measured for each copy shown.
    readonly property var titles: distinct(function (button) { return button.title })
    readonly property var keys: distinct(function (button) { return button.key })
    readonly property int chosen: {
        const titleWidths = widths(titleMeasures, root.titles)
        const keyWidths = widths(keyMeasures, root.keys)
        if (titleWidths === null || keyWidths === null)
            return root.variants.length - 1
        const rows = []
        for (let i = 0; i < root.variants.length; ++i) {
            const buttons = root.variants[i]
            let total = 0
            for (let j = 0; j < buttons.length; ++j) {
                const key = buttons[j].key
                total += (j > 0 ? buttonSpacing : 0) + buttonSidePadding + titleWidths[buttons[j].title]
                         + (key !== "" ? buttonGap + keyWidths[key] : 0)
            }
            rows.push(total)
        }
        return DetailLayout.firstFitting(rows, room)
    }
    // The measures of a AppButton row: the row's spacing, a button's room beside its texts,
    // and the gap before a key hint.
    readonly property real buttonSpacing: 8
    readonly property real buttonSidePadding: 28
    readonly property real buttonGap: 7

    function distinct(of) {
        const seen = []
        for (let i = 0; i < root.variants.length; ++i) {
            const buttons = root.variants[i]
            for (let j = 0; j < buttons.length; ++j) {
                const text = of(buttons[j])
                if (text !== "" && seen.indexOf(text) < 0)
                    seen.push(text)
            }
        }
        return seen
    }

    // Each text's width by itself, or null while the measures are not all made.
    function widths(repeater, texts) {
        if (repeater.count !== texts.length)
            return null
        const found = {}
        for (let i = 0; i < texts.length; ++i) {
            const each = repeater.itemAt(i)
            if (each === null)
                return null
            found[texts[i]] = each.implicitWidth
        }
        return found
    }

    implicitHeight: row.implicitHeight

    Item {
        id: measures
        width: 0
        height: 0
        opacity: 0
        enabled: false

        Repeater {
            id: titleMeasures
            model: root.titles
            delegate: Text {
                required property string modelData
                text: modelData
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: AppStyle.buttonFont
            }
        }
        Repeater {
            id: keyMeasures
            model: root.keys
            delegate: Text {
                required property string modelData
                // As a button shows it: the row hands it the caption, which it captions again.
                text: KeyCaption.text(KeyCaption.text(modelData))
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: AppStyle.buttonKeyFont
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
            color: AppStyle.inkTertiary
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
            delegate: AppButton {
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
