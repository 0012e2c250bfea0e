import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The preview column's buttons: the copy's own actions, a gap, "Copy" when pasting is
// possible and the paste button. When the row is short the actions lose their key captions
// first, then actions go from the end; "Copy" and the paste button always stay, captioned.
// The buttons are padded more tightly than elsewhere, so at the panel's default size an
// image keeps both its actions.
Item {
    id: root

    required property PreviewColumnState column

    readonly property var actions: column !== null ? column.actions : []
    // How many actions show and whether with captions, worked out from the buttons' widths.
    readonly property var fitted: {
        const withCaptions = []
        const without = []
        for (let i = 0; i < measureWith.count; ++i) {
            const a = measureWith.itemAt(i)
            const b = measureWithout.itemAt(i)
            if (a === null || b === null)
                return { count: 0, captions: false }
            withCaptions.push(a.implicitWidth)
            without.push(b.implicitWidth)
        }
        const trailing = (copyButton.visible ? copyButton.implicitWidth + 8 : 0) + pasteButton.implicitWidth
        return column !== null ? column.fit(withCaptions, without, trailing, width) : { count: 0, captions: false }
    }

    implicitHeight: 32

    // Unseen copies of the actions' buttons, with and without captions, to measure them.
    Item {
        visible: false
        Repeater {
            id: measureWith
            model: root.actions
            delegate: PanelButton {
                sidePadding: GlassStyle.compactButtonPadding
                required property var modelData
                title: modelData.title
                key: modelData.key
            }
        }
        Repeater {
            id: measureWithout
            model: root.actions
            delegate: PanelButton {
                sidePadding: GlassStyle.compactButtonPadding
                required property var modelData
                title: modelData.title
            }
        }
    }

    // The actions from the left, "Copy" and the paste button from the right; the fit above
    // leaves at least 8 between them.
    Row {
        visible: root.fitted.count > 0
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8
        Repeater {
            model: root.actions.slice(0, root.fitted.count)
            delegate: PanelButton {
                sidePadding: GlassStyle.compactButtonPadding
                required property var modelData
                required property int index
                objectName: "action_" + index
                title: modelData.title
                key: root.fitted.captions ? modelData.key : ""
                onClicked: root.column.run(index)
            }
        }
    }
    Row {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 8

        PanelButton {
            id: copyButton
            sidePadding: GlassStyle.compactButtonPadding
            objectName: "copyButton"
            visible: root.column !== null && root.column.canPaste
            anchors.verticalCenter: parent.verticalCenter
            title: "Copy"
            key: "⌘C"
            onClicked: root.column.copy()
        }
        PanelButton {
            id: pasteButton
            sidePadding: GlassStyle.compactButtonPadding
            objectName: "pasteButton"
            anchors.verticalCenter: parent.verticalCenter
            title: root.column !== null ? root.column.pasteTitle : ""
            key: "↩"
            primary: true
            onClicked: root.column.paste()
        }
    }
}
