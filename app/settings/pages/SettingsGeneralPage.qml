import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The General page: opening at login and the taskbar entry, the ways the panel and the main
// window open, the appearance, the feedback on copy, and the welcome again. Every control reads
// the engine's settings and writes one field per change; the login switch shows what the login
// item answers, read each time the page shows and again after each change.
ColumnLayout {
    id: root

    property QtObject engine
    property QtObject context
    property QtObject router
    property QtObject recorders
    // The login item as last read; never assumed from the switch.
    property bool opensAtLogin: false

    function readLogin() {
        root.opensAtLogin = root.context ? root.context.opensAtLogin() : false
    }

    spacing: 0
    Component.onCompleted: readLogin()

    SettingsValues {
        id: fields
        engine: root.engine
    }
    Connections {
        target: root.Window.window
        function onVisibleChanged() {
            if (root.Window.window.visible)
                root.readLogin()
        }
    }

    SettingsGroup {
        objectName: "launchGroup"
        Layout.topMargin: 4

        FormRow {
            objectName: "loginRow"
            title: "Open at login"
            SettingsSwitch {
                objectName: "loginSwitch"
                label: "Open at login"
                isOn: root.opensAtLogin
                onToggled: on => {
                    if (!root.context)
                        return
                    root.context.setOpensAtLogin(on)
                    root.readLogin()
                }
            }
        }
        FormDivider {}
        FormRow {
            objectName: "taskbarRow"
            title: "Show in the taskbar"
            detail: SettingsWords.taskbarDetailOf(fields.values.libraryShortcut)
            SettingsSwitch {
                objectName: "taskbarSwitch"
                label: "Show in the taskbar"
                isOn: fields.values.showsInDock === true
                onToggled: on => fields.write("showsInDock", on)
            }
        }
    }

    SettingsHeading {
        text: "Shortcuts"
    }
    SettingsGroup {
        objectName: "shortcutsGroup"

        FormRow {
            objectName: "panelRow"
            title: "Open the panel"
            Row {
                spacing: 8
                SettingsFieldPopUp {
                    objectName: "triggerPopUp"
                    anchors.verticalCenter: parent.verticalCenter
                    label: "Open the panel with"
                    source: fields
                    path: "panel.trigger"
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "or"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppStyle.inkTertiary
                }
                ShortcutRecorder {
                    objectName: "panelRecorder"
                    anchors.verticalCenter: parent.verticalCenter
                    engine: root.engine
                    recorders: root.recorders
                    slot: "panel"
                    canClear: true
                }
            }
        }
        FormDivider {}
        FormRow {
            objectName: "libraryRow"
            title: "Open the main window"
            ShortcutRecorder {
                objectName: "libraryRecorder"
                engine: root.engine
                recorders: root.recorders
                slot: "mainWindow"
                canClear: true
            }
        }
    }
    SettingsFootnote {
        objectName: "footnote"
        text: SettingsWords.shortcutsFootnoteOf(fields.values.panel ? fields.values.panel.trigger : "")
        link: "Shortcuts"
        action: function() {
            if (root.router)
                root.router.open("shortcuts")
        }
    }

    SettingsHeading {
        text: "Appearance"
    }
    SettingsGroup {
        AppearanceChoice {
            objectName: "appearance"
            selection: fields.values.window ? fields.values.window.appearance : "system"
            onPicked: appearance => fields.write("window.appearance", appearance)
        }
    }

    SettingsHeading {
        text: "On copy"
    }
    SettingsGroup {
        FormRow {
            objectName: "soundRow"
            title: "Play a sound"
            SettingsSwitch {
                objectName: "soundSwitch"
                label: "Play a sound on copy"
                isOn: fields.values.window ? fields.values.window.soundOnCopy === true : false
                onToggled: on => fields.write("window.soundOnCopy", on)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "hapticRow"
            title: "Haptic tick"
            detail: "No haptic feedback on this system; the setting is kept."
            // There is nothing to tick here; the stored choice stays for the systems that have it.
            SettingsSwitch {
                objectName: "hapticSwitch"
                label: "Haptic tick on copy"
                enabled: false
                isOn: fields.values.window ? fields.values.window.hapticOnCopy === true : false
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        Layout.topMargin: 18
        Item {
            Layout.fillWidth: true
        }
        FormButton {
            objectName: "welcomeButton"
            title: "Show the Welcome Again…"
            onClicked: {
                if (root.context)
                    root.context.showWelcome()
            }
        }
    }
}
