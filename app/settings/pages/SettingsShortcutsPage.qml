import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The Shortcuts page: the four ways in from everywhere, each set here, and the fixed keys of the
// panel and of the main window as legends. Every control reads the engine's settings and writes
// one field per change.
ColumnLayout {
    id: root

    property QtObject engine
    property QtObject context
    property QtObject recorders

    // The fixed keys, part by part: { key } a key cap, { word } a word between caps.
    readonly property var panelKeys: [
        { title: "Paste the selected copy", parts: [{ key: "↩" }] },
        { title: "Paste as plain text", parts: [{ key: "⇧" }, { key: "↩" }] },
        { title: "Quick paste the first nine", parts: [{ key: "⌘" }, { word: "+" }, { key: "1" }, { word: "–" }, { key: "9" }] },
        { title: "Add to the paste stack", parts: [{ key: "⌘" }, { word: "click   or" }, { key: "⇧" }, { key: "↓" }] },
        { title: "Paste the next one from the stack", parts: [{ word: "in any app" }, { key: "⌘" }, { key: "V" }] },
        { title: "Actions and transforms", parts: [{ key: "⌘" }, { key: "K" }] },
        { title: "Quick Look", parts: [{ key: "Space" }] },
        { title: "Pin or unpin", parts: [{ key: "⌘" }, { key: "P" }] },
        { title: "Forget the selected copy", parts: [{ key: "⌘" }, { key: "⌫" }] },
    ]
    readonly property var windowKeys: [
        { title: "Search", parts: [{ key: "⌘" }, { key: "F" }] },
        { title: "List or grid", parts: [{ key: "⌘" }, { key: "1" }, { word: "or" }, { key: "⌘" }, { key: "2" }] },
    ]
    readonly property var recorderRows: [
        { title: "Or with a shortcut, before Accessibility too", slot: "panel" },
        { title: "Open the main window", slot: "mainWindow" },
        { title: "Pause or resume saving copies", slot: "pause" },
    ]

    spacing: 0

    SettingsValues {
        id: fields
        engine: root.engine
    }

    SettingsHeading {
        text: "Everywhere"
        first: true
    }
    SettingsGroup {
        objectName: "everywhereGroup"

        FormRow {
            objectName: "triggerRow"
            title: "Open the panel"
            minHeight: 40
            SettingsFieldPopUp {
                objectName: "triggerPopUp"
                label: "Open the panel"
                source: fields
                path: "panel.trigger"
            }
        }
        Repeater {
            model: root.recorderRows
            delegate: ColumnLayout {
                required property var modelData
                Layout.fillWidth: true
                spacing: 0
                FormDivider {}
                FormRow {
                    objectName: "recorderRow-" + modelData.slot
                    title: SettingsWords.shown(modelData.title)
                    minHeight: 40
                    ShortcutRecorder {
                        objectName: "recorder-" + modelData.slot
                        engine: root.engine
                        recorders: root.recorders
                        slot: modelData.slot
                        canClear: true
                    }
                }
            }
        }
    }

    SettingsHeading {
        text: "In the panel"
    }
    SettingsKeyLegend {
        objectName: "panelKeys"
        rows: root.panelKeys
    }

    SettingsHeading {
        text: "In the main window"
    }
    SettingsKeyLegend {
        objectName: "windowKeys"
        rows: root.windowKeys
    }

    SettingsFootnote {
        objectName: "footnote"
        text: "Shortcuts in a box can be changed: click one, then type the new keys. The keys inside the panel and the window are fixed."
    }
}
