import QtQuick
import Pellmar.Panel
import Pellmar.Common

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

    // The header at the top, the action row at the bottom, the statistics above it when they
    // show, and the body in between, 12 apart.
    Item {
        objectName: "stack"
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        visible: root.item !== null

        PreviewHeader {
            id: header
            objectName: "header"
            width: parent.width
            item: root.item
            showsAppIcon: root.column !== null && root.column.showsAppIcon
            previews: root.previews
        }

        PreviewBody {
            objectName: "body"
            anchors.top: header.bottom
            anchors.topMargin: 12
            anchors.bottom: statsRow.visible ? statsRow.top : actionRow.top
            anchors.bottomMargin: 12
            width: parent.width
            item: root.item
            previews: root.previews
            replacement: undefined
            ring: false
        }

        // The hint keeps its width; the statistics take the rest and drop their last facts
        // when it is short, so a long copy never widens the column.
        Item {
            id: statsRow
            objectName: "statsRow"
            visible: root.item !== null && root.item.showsStatsRow
            anchors.bottom: actionRow.top
            anchors.bottomMargin: 12
            width: parent.width
            height: Math.max(stats.implicitHeight, hint.implicitHeight)
            implicitHeight: height

            PreviewStats {
                id: stats
                objectName: "stats"
                anchors.verticalCenter: parent.verticalCenter
                parts: root.item !== null ? root.item.stats : []
                room: parent.width - (hint.visible ? hint.width + GlassStyle.statsHintGap : 0)
            }
            Text {
                id: hint
                objectName: "hint"
                visible: root.item !== null && root.item.hintApplies
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, parent.width)
                text: root.column !== null ? KeyCaption.text(root.column.hintKey) + " " + root.column.hintText : ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: GlassStyle.actionHintFont
                color: GlassStyle.tertiaryText
            }
        }

        PreviewActionRow {
            id: actionRow
            objectName: "actionRow"
            anchors.bottom: parent.bottom
            width: parent.width
            height: 32
            column: root.column
        }
    }
}
