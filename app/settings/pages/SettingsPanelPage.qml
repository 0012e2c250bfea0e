import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The Panel page: how the panel opens, its size and place, what it shows, what Return and
// pasting do, and what it starts with. Every control reads the engine's settings and writes one
// field per change.
ColumnLayout {
    id: root

    property QtObject engine
    property QtObject context
    property QtObject recorders

    readonly property var panel: fields.values.panel ? fields.values.panel : ({})
    readonly property bool compact: panel.size === "compact"

    spacing: 0

    SettingsValues {
        id: fields
        engine: root.engine
    }

    SettingsHeading {
        text: "Open the panel"
        first: true
    }
    SettingsGroup {
        FormRow {
            objectName: "triggerRow"
            title: "A double tap"
            // Read at each drawing: the page does not watch the grant.
            detail: SettingsWords.triggerDetailOf(root.panel.trigger || "",
                                                  root.context ? root.context.accessibilityOn() : false)
            SettingsFieldPopUp {
                objectName: "triggerPopUp"
                label: "A double tap"
                source: fields
                path: "panel.trigger"
            }
        }
        FormDivider {}
        FormRow {
            objectName: "fallbackRow"
            title: "Or a shortcut"
            detail: SettingsWords.shown("Works before Accessibility is allowed. × turns it off.")
            ShortcutRecorder {
                objectName: "panelRecorder"
                engine: root.engine
                recorders: root.recorders
                slot: "panel"
                canClear: true
            }
        }
    }

    SettingsHeading {
        text: "Size and position"
    }
    SettingsGroup {
        PanelSizeChoice {
            objectName: "sizeChoice"
            selection: root.panel.size || "regular"
            onPicked: size => fields.write("panel.size", size)
        }
        FormDivider {}
        FormRow {
            objectName: "positionRow"
            title: "Position"
            SettingsFieldPopUp {
                objectName: "positionPopUp"
                label: "Position"
                source: fields
                path: "panel.position"
            }
        }
    }

    SettingsHeading {
        text: "Show"
    }
    SettingsGroup {
        FormRow {
            objectName: "previewRow"
            title: "The preview"
            detail: root.compact ? "Compact shows the list alone." : ""
            // Compact has no room for it; the stored choice stays for the other sizes.
            SettingsSwitch {
                objectName: "previewSwitch"
                label: "Show the preview"
                enabled: !root.compact
                isOn: root.panel.showsPreview === true
                onToggled: on => fields.write("panel.showsPreview", on)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "iconsRow"
            title: "App icons"
            SettingsSwitch {
                objectName: "iconsSwitch"
                label: "Show app icons"
                isOn: root.panel.showsAppIcons === true
                onToggled: on => fields.write("panel.showsAppIcons", on)
            }
        }
    }

    SettingsHeading {
        text: "Pasting"
    }
    SettingsGroup {
        FormRow {
            objectName: "returnRow"
            title: "Return"
            SettingsSegments {
                id: returnSegments
                objectName: "returnSegments"
                readonly property var entries: SettingsWords.choices("panel.returnCopiesOnly")
                label: "Return"
                options: entries.map(entry => entry.value)
                title: function(option) { return returnSegments.entries[option ? 1 : 0].title }
                selection: root.panel.returnCopiesOnly === true
                onPicked: option => fields.write("panel.returnCopiesOnly", option)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "plainRow"
            title: "Paste as plain text by default"
            detail: KeyCaption.text("⇧↩ always does the opposite.")
            SettingsSwitch {
                objectName: "plainSwitch"
                label: "Paste as plain text by default"
                isOn: fields.values.pastesPlainByDefault === true
                onToggled: on => fields.write("pastesPlainByDefault", on)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "closeRow"
            title: "Close the panel after pasting"
            SettingsSwitch {
                objectName: "closeSwitch"
                label: "Close the panel after pasting"
                isOn: fields.values.closesAfterPasting === true
                onToggled: on => fields.write("closesAfterPasting", on)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "stackRow"
            title: "Paste a stack"
            detail: KeyCaption.text("Copies picked with ⌘-click or ⇧↓.")
            SettingsFieldPopUp {
                objectName: "stackPopUp"
                label: "Paste a stack"
                source: fields
                path: "panel.stackMode"
            }
        }
    }

    SettingsHeading {
        text: "When it opens"
    }
    SettingsGroup {
        FormRow {
            objectName: "startRow"
            title: "Start with"
            SettingsFieldPopUp {
                objectName: "startPopUp"
                label: "Start with"
                source: fields
                path: "remembersFilter"
            }
        }
    }
}
