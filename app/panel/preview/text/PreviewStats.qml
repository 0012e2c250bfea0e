import QtQuick
import Pellmar.Panel

// The short facts of a previewed copy in one line ("1,234 characters", "56 words", "7 lines");
// nothing at all when it has none.
Row {
    id: root

    required property PreviewCopy item

    spacing: 14
    visible: item !== null && item.stats.length > 0

    Repeater {
        model: root.item !== null ? root.item.stats : []

        delegate: Text {
            required property string modelData
            objectName: "stat"
            text: modelData
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: PanelStyle.countFont
            color: PanelStyle.tertiaryText
        }
    }
}
