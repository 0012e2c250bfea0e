import QtQuick
import Pellmar.Settings

// A pop-up over one settings field, by its path ("panel.trigger"): it offers the field's
// choices in their order with their titles, shows the stored one and writes the one picked.
SettingsPopUp {
    id: root

    required property SettingsValues source
    property string path

    readonly property var entries: SettingsWords.choices(path)

    options: entries.map(entry => entry.value)
    title: function(option) {
        const entry = root.entries.find(candidate => candidate.value === option)
        return entry ? entry.title : String(option)
    }
    selection: path.split(".").reduce((value, key) => value === undefined ? undefined : value[key], source.values)
    onPicked: option => root.source.write(root.path, option)
}
