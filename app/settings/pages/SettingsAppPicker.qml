import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The picker that adds an application to the list never saved from: the installed
// applications with their icons and names, narrowed by a search, and "Never Save From It" for
// the chosen one. An application already in the list is not added twice.
Basic.Dialog {
    id: root

    required property SettingsExcludedApps apps
    property var pictures: null
    property string chosen
    readonly property var found: visible ? apps.applications(search.text) : []

    anchors.centerIn: parent
    width: 380
    height: 420
    modal: true
    title: "Add an App"
    onOpened: {
        search.text = ""
        chosen = ""
        search.forceActiveFocus()
    }

    contentItem: ColumnLayout {
        spacing: 8
        Basic.TextField {
            id: search
            objectName: "appSearch"
            Layout.fillWidth: true
            placeholderText: "Search"
            font.pixelSize: 13
        }
        ListView {
            objectName: "appList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: root.found
            delegate: Item {
                id: entry
                required property var modelData
                objectName: "app-" + modelData.id
                width: ListView.view.width
                height: 32
                Rectangle {
                    anchors.fill: parent
                    radius: 6
                    visible: root.chosen === entry.modelData.id
                    color: AppStyle.rowSelected
                }
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 6
                    anchors.rightMargin: 6
                    spacing: 8
                    SettingsAppGlyph {
                        pictures: root.pictures
                        appID: entry.modelData.id
                        size: 20
                    }
                    Text {
                        Layout.fillWidth: true
                        text: entry.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 13
                        color: AppStyle.ink
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.chosen = entry.modelData.id
                    onDoubleClicked: root.accept()
                }
            }
        }
    }
    footer: Item {
        implicitHeight: 50
        Row {
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            FormButton {
                objectName: "cancelPickButton"
                title: "Cancel"
                onClicked: root.reject()
            }
            FormButton {
                objectName: "neverSaveButton"
                title: "Never Save From It"
                enabled: root.chosen !== ""
                opacity: enabled ? 1 : 0.5
                onClicked: root.accept()
            }
        }
    }
    onAccepted: {
        if (chosen !== "")
            apps.add(chosen)
    }
}
