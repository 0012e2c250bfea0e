import QtQuick
import QtQuick.Layouts
import Pellmar.Panel

// The panel's preview column for the copy selected in the panel model: a header, the copy's
// body, a row of statistics with the plain-text hint, and the action row that ends in "Copy"
// and the paste button. Its state lives in a PreviewColumnState; every button ends in a panel
// model call or in an effect the previews hand to the panel window.
Item {
    id: root

    // The panel's model (a VaviPanelModel).
    required property QtObject model
    // Stands for the engine: makes the column's state and the per-kind previews.
    required property PreviewMaker previews

    property PreviewColumnState column: null
    Component.onCompleted: column = previews.column(model, root)

    readonly property PreviewCopy item: column !== null ? column.item : null

    ColumnLayout {
        objectName: "stack"
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 12
        visible: root.item !== null

        PreviewHeader {
            objectName: "header"
            Layout.fillWidth: true
            item: root.item
            showsAppIcon: root.column !== null && root.column.showsAppIcon
            previews: root.previews
        }

        PreviewBody {
            objectName: "body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.minimumHeight: 0
            item: root.item
            previews: root.previews
            replacement: undefined
            ring: false
        }

        RowLayout {
            objectName: "statsRow"
            visible: root.item !== null && root.item.showsStatsRow
            Layout.fillWidth: true
            Layout.fillHeight: false
            spacing: 10

            PreviewStats {
                objectName: "stats"
                Layout.alignment: Qt.AlignVCenter
                item: root.item
            }
            Item {
                Layout.fillWidth: true
                Layout.minimumWidth: 6
            }
            Text {
                objectName: "hint"
                visible: root.item !== null && root.item.hintApplies
                Layout.alignment: Qt.AlignVCenter
                text: root.column !== null ? KeyCaption.text(root.column.hintKey) + " " + root.column.hintText : ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: PanelStyle.actionHintFont
                color: PanelStyle.tertiaryText
            }
        }

        PreviewActionRow {
            objectName: "actionRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            column: root.column
        }
    }
}
