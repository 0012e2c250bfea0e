import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// A group of read-only rows, each a title and its fixed keys, with a hairline between rows.
SettingsGroup {
    id: root

    property var rows: []

    Repeater {
        model: root.rows
        delegate: ColumnLayout {
            required property var modelData
            required property int index
            Layout.fillWidth: true
            spacing: 0
            FormDivider {
                visible: index > 0
            }
            FormRow {
                objectName: "keys" + index
                title: SettingsWords.shown(modelData.title)
                minHeight: 40
                FixedKeys {
                    objectName: "legend"
                    parts: modelData.parts
                }
            }
        }
    }
}
