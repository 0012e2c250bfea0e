import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The Privacy page: where the history lives, the applications never saved from, sensitive
// copies, screen sharing, the lock that is not there yet, and pausing, clearing and deleting
// everything. Every control reads the engine's settings and writes one field per change.
ColumnLayout {
    id: root

    property QtObject engine
    property QtObject context
    // The list and the two destructive actions, for tests.
    readonly property alias apps: appList
    readonly property alias erase: eraser

    spacing: 0

    SettingsValues {
        id: fields
        engine: root.engine
    }
    SettingsExcludedApps {
        id: appList
        objectName: "apps"
        engine: root.engine
        context: root.context
    }
    SettingsErase {
        id: eraser
        objectName: "erase"
        engine: root.engine
    }

    // The card saying where the history is and how it is kept.
    Rectangle {
        objectName: "storageCard"
        Layout.fillWidth: true
        implicitHeight: cardContent.implicitHeight + 28
        radius: 12
        border.width: 0.5
        border.color: Qt.rgba(94 / 255, 92 / 255, 230 / 255, 0.2)
        gradient: Gradient {
            orientation: Gradient.Horizontal
            GradientStop { position: 0; color: Qt.rgba(94 / 255, 92 / 255, 230 / 255, 0.12) }
            GradientStop { position: 1; color: Qt.rgba(10 / 255, 108 / 255, 240 / 255, 0.08) }
        }

        RowLayout {
            id: cardContent
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 14
            Rectangle {
                Layout.alignment: Qt.AlignVCenter
                implicitWidth: 40
                implicitHeight: 40
                radius: 11
                color: Qt.rgba(94 / 255, 92 / 255, 230 / 255, 1)
                LineSymbol {
                    anchors.centerIn: parent
                    name: "lock.fill"
                    size: 18
                    color: "white"
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                Text {
                    objectName: "storageTitle"
                    text: "Everything stays on this computer"
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.weight: Font.DemiBold
                    color: AppStyle.ink
                }
                Text {
                    objectName: "storageNote"
                    Layout.fillWidth: true
                    text: SettingsWords.shown("Encrypted, with the key in your login keychain. Pellmar Clipboard goes online only for updates: no accounts, no analytics.")
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    lineHeightMode: Text.FixedHeight
                    lineHeight: noteMetrics.height + 2
                    font.pixelSize: 12
                    color: AppStyle.inkSecondary
                    FontMetrics {
                        id: noteMetrics
                        font.pixelSize: 12
                    }
                }
            }
        }
    }

    SettingsHeading {
        text: "Never save copies from"
    }
    SettingsExcludedAppsGroup {
        objectName: "excludedApps"
        apps: appList
        pictures: root.context ? root.context.pictures : null
    }

    SettingsHeading {
        text: "Sensitive copies"
    }
    SettingsGroup {
        FormRow {
            objectName: "skipManagersRow"
            title: "Skip copies password managers make"
            detail: "Copies apps mark as private, concealed or one-off are never saved either."
            SettingsSwitch {
                objectName: "skipManagersSwitch"
                label: "Skip password managers"
                isOn: fields.values.skipPasswordManagers === true
                onToggled: on => fields.write("skipPasswordManagers", on)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "detectSensitiveRow"
            title: "Spot card numbers, API keys, tokens and one-time codes"
            detail: "They’re hidden in the preview until you click Show."
            SettingsSwitch {
                objectName: "detectSensitiveSwitch"
                label: "Spot sensitive copies"
                isOn: fields.values.detectSensitive === true
                onToggled: on => fields.write("detectSensitive", on)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "lifetimeRow"
            title: "Forget them after"
            SettingsFieldPopUp {
                objectName: "lifetimePopUp"
                label: "Forget them after"
                source: fields
                path: "sensitiveLifetime"
                enabled: fields.values.detectSensitive === true
            }
        }
    }

    SettingsHeading {
        text: "Screen sharing"
    }
    SettingsGroup {
        FormRow {
            objectName: "screenSharingRow"
            title: "Ask screen capture to leave the app out"
            // X11 has no way to keep a window out of a capture; the choice is kept for systems
            // that have one.
            detail: "X11 lets every program read the screen, so this is kept for other systems and changes nothing here."
            SettingsSwitch {
                objectName: "screenSharingSwitch"
                label: "Ask screen capture to leave the app out"
                isOn: fields.values.hideFromScreenSharing === true
                onToggled: on => fields.write("hideFromScreenSharing", on)
            }
        }
    }

    SettingsHeading {
        text: "Lock"
    }
    SettingsGroup {
        FormRow {
            objectName: "lockRow"
            title: SettingsWords.shown("Ask for Touch ID to open Pellmar Clipboard")
            badge: "1.1"
            // Not there yet: fixed off, and nothing reacts to it.
            SettingsSwitch {
                objectName: "lockSwitch"
                label: SettingsWords.shown("Ask for Touch ID")
                isOn: false
                enabled: false
            }
        }
    }

    RowLayout {
        objectName: "bottomRow"
        Layout.fillWidth: true
        Layout.topMargin: 18
        spacing: 8
        SettingsPauseButton {
            objectName: "pauseButton"
            Layout.alignment: Qt.AlignVCenter
            engine: root.engine
        }
        FormButton {
            objectName: "clearHistoryButton"
            Layout.alignment: Qt.AlignVCenter
            title: "Clear History…"
            destructive: true
            onClicked: {
                clearing.message = eraser.clearMessage()
                clearing.open()
            }
        }
        Item { Layout.fillWidth: true }
        FormButton {
            objectName: "deleteAllButton"
            Layout.alignment: Qt.AlignVCenter
            title: "Delete All Data…"
            destructive: true
            onClicked: deleting.open()
        }
    }

    FormConfirmation {
        id: clearing
        objectName: "clearConfirmation"
        title: "Clear history?"
        choices: eraser.clearChoices()
        onChosen: value => eraser.clear(value)
    }
    FormConfirmation {
        id: deleting
        objectName: "deleteConfirmation"
        title: "Delete all of Pellmar Clipboard’s data?"
        message: "The history, its images and its key go at once. Pins are shared with Pellmar Corvel and stay."
        choices: [{ value: "delete", title: "Delete All Data" }]
        onChosen: eraser.deleteAllData()
    }
}
