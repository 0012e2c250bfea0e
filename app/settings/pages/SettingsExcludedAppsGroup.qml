import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The group of applications whose copies are never saved: a row per listed application, the
// sentence counting the password managers that are not installed, and the bar that adds one
// through a picker of the installed applications and removes the chosen one.
SettingsGroup {
    id: root

    required property SettingsExcludedApps apps
    property var pictures: null

    Repeater {
        model: root.apps.rows
        delegate: ColumnLayout {
            id: appRow
            required property var modelData
            required property int index
            readonly property bool chosen: modelData.id === root.apps.selected
            objectName: "appRow-" + modelData.id
            Layout.fillWidth: true
            spacing: 0

            FormDivider {
                visible: appRow.index > 0
            }
            Item {
                Layout.fillWidth: true
                implicitHeight: 40

                Rectangle {
                    objectName: "selection"
                    anchors.fill: parent
                    anchors.leftMargin: -8
                    anchors.rightMargin: -8
                    radius: 8
                    visible: appRow.chosen
                    color: AppStyle.rowSelected
                }
                RowLayout {
                    anchors.fill: parent
                    spacing: 10
                    SettingsAppGlyph {
                        pictures: root.pictures
                        appID: appRow.modelData.id
                        size: 22
                    }
                    Text {
                        objectName: "name"
                        Layout.fillWidth: true
                        text: appRow.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 13
                        color: AppStyle.ink
                    }
                    Text {
                        objectName: "origin"
                        text: appRow.modelData.byDefault ? "Added by default" : "Added by you"
                        textFormat: Text.PlainText
                        font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
                        color: AppStyle.inkTertiary
                    }
                }
                MouseArea {
                    objectName: "rowArea"
                    anchors.fill: parent
                    onClicked: root.apps.selected = appRow.modelData.id
                }
            }
        }
    }

    FormDivider {
        objectName: "hiddenDivider"
        visible: root.apps.hiddenCount > 0 && root.apps.rows.length > 0
    }
    Text {
        objectName: "hiddenSentence"
        Layout.fillWidth: true
        visible: root.apps.hiddenCount > 0
        Layout.preferredHeight: 36
        verticalAlignment: Text.AlignVCenter
        text: root.apps.hiddenSentence
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: AppStyle.inkTertiary
    }

    SettingsListBar {
        addLabel: "Add an app"
        addTip: "Add an App…"
        removeLabel: "Remove the selected app"
        removeTip: "Remove the Selected App"
        removable: root.apps.selected !== ""
        onAdd: picker.open()
        onRemove: root.apps.removeSelected()
    }

    SettingsAppPicker {
        id: picker
        objectName: "appPicker"
        apps: root.apps
        pictures: root.pictures
    }
}
