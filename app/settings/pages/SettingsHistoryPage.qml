import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The History page: how long and how many copies are kept, the disk the sealed history takes
// and what it is made of, the export and import that are not there yet, and clearing a span of
// time. Every control reads the engine's settings and writes one field per change.
ColumnLayout {
    id: root

    property QtObject engine
    // The measurements and the clearing, for tests.
    readonly property alias storage: storage

    spacing: 0

    SettingsValues {
        id: fields
        engine: root.engine
    }
    SettingsStorage {
        id: storage
        objectName: "storage"
        engine: root.engine
        barWidth: bar.width
    }

    SettingsHeading {
        text: "Keep copies"
        first: true
    }
    SettingsGroup {
        FormRow {
            objectName: "retentionRow"
            title: "For"
            SettingsFieldPopUp {
                objectName: "retentionPopUp"
                label: "Keep copies for"
                source: fields
                path: "retention"
            }
        }
        FormDivider {}
        FormRow {
            objectName: "maxItemsRow"
            title: "Up to"
            SettingsFieldPopUp {
                objectName: "maxItemsPopUp"
                label: "Keep up to"
                source: fields
                path: "maxItems"
            }
        }
    }
    SettingsFootnote {
        text: "The oldest go first. Pins and pinboards are never removed."
    }

    SettingsHeading {
        text: "Storage"
    }
    SettingsGroup {
        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 14
            Layout.bottomMargin: 14
            spacing: 0

            RowLayout {
                spacing: 8
                Text {
                    objectName: "usedText"
                    Layout.alignment: Qt.AlignBaseline
                    text: storage.usedText
                    textFormat: Text.PlainText
                    font.pixelSize: 24
                    font.weight: Font.Bold
                    font.letterSpacing: -0.5
                    color: AppStyle.ink
                }
                Text {
                    objectName: "summary"
                    Layout.alignment: Qt.AlignBaseline
                    text: storage.summary
                    textFormat: Text.PlainText
                    font.pixelSize: 13 // 12.5 points, rounded as the palette rounds its fonts
                    color: AppStyle.inkTertiary
                }
            }
            Rectangle {
                id: bar
                objectName: "bar"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.bottomMargin: 12
                implicitHeight: 12
                radius: 6
                clip: true
                color: Qt.rgba(236 / 255, 236 / 255, 240 / 255, 0.6)

                Repeater {
                    model: storage.barSegments
                    delegate: Rectangle {
                        required property var modelData
                        required property int index
                        objectName: "segment" + index
                        x: modelData.x
                        width: modelData.width
                        height: bar.height
                        color: modelData.colour
                    }
                }
            }
            RowLayout {
                objectName: "legend"
                Layout.fillWidth: true
                spacing: 0
                Repeater {
                    model: storage.parts
                    delegate: RowLayout {
                        required property var modelData
                        required property int index
                        Layout.alignment: Qt.AlignTop
                        Layout.leftMargin: index > 0 ? 10 : 0
                        Layout.fillWidth: index > 0
                        spacing: 7
                        Item { Layout.fillWidth: true; visible: index > 0 }
                        Rectangle {
                            Layout.alignment: Qt.AlignTop
                            Layout.topMargin: 3
                            width: 9
                            height: 9
                            radius: 4.5
                            color: modelData.colour
                        }
                        ColumnLayout {
                            Layout.alignment: Qt.AlignTop
                            spacing: 1
                            Text {
                                objectName: "legendLabel" + index
                                text: modelData.label
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                font.pixelSize: 12
                                color: AppStyle.ink
                            }
                            Text {
                                objectName: "legendBytes" + index
                                text: modelData.text
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
                                color: AppStyle.inkTertiary
                            }
                        }
                    }
                }
            }
        }
    }

    SettingsHeading {
        text: "Move to a new computer"
    }
    SettingsGroup {
        FormRow {
            objectName: "moveRow"
            title: "Export or import your history"
            detail: "One file with your copies, pins and pinboards."
            badge: "1.1"
            Row {
                spacing: 8
                // Not there yet: neither button can be pressed.
                FormButton {
                    objectName: "exportButton"
                    title: "Export…"
                    enabled: false
                    opacity: 0.5
                }
                FormButton {
                    objectName: "importButton"
                    title: "Import…"
                    enabled: false
                    opacity: 0.5
                }
            }
        }
    }

    SettingsHeading {
        text: "Clear history"
    }
    SettingsGroup {
        FormRow {
            objectName: "clearRow"
            title: "Clear"
            Row {
                spacing: 10
                SettingsSegments {
                    objectName: "rangeSegments"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Clear"
                    options: ["lastHour", "today", "everything"]
                    title: function(option) {
                        return { lastHour: "Last hour", today: "Today", everything: "Everything" }[option]
                    }
                    selection: storage.range
                    onPicked: option => storage.range = option
                }
                FormButton {
                    objectName: "clearButton"
                    anchors.verticalCenter: parent.verticalCenter
                    title: "Clear…"
                    destructive: true
                    onClicked: {
                        confirmation.message = storage.confirmationMessage()
                        confirmation.open()
                    }
                }
            }
        }
        FormDivider {}
        SettingsCheckBox {
            objectName: "keepPinsBox"
            Layout.fillWidth: true
            implicitHeight: 44
            title: "Keep pinned copies"
            isOn: fields.values.window ? fields.values.window.clearKeepsPins === true : true
            onToggled: on => fields.write("window.clearKeepsPins", on)
        }
    }

    Basic.Dialog {
        id: confirmation
        objectName: "clearConfirmation"
        property string message
        anchors.centerIn: parent
        width: 340
        modal: true
        title: storage.confirmationTitle
        contentItem: Text {
            objectName: "clearMessage"
            text: confirmation.message
            textFormat: Text.PlainText
            font.pixelSize: 13
            color: AppStyle.ink
        }
        footer: Item {
            implicitHeight: 50
            Row {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                FormButton {
                    objectName: "cancelClearButton"
                    title: "Cancel"
                    onClicked: confirmation.close()
                }
                FormButton {
                    objectName: "confirmClearButton"
                    title: storage.confirmationButton
                    destructive: true
                    onClicked: {
                        storage.clear()
                        confirmation.close()
                    }
                }
            }
        }
    }
}
