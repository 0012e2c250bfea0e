import QtQuick
import QtQuick.Layouts
import Pellmar.Settings

// The appearance picker: System, Light and Dark as small pictures of a window. The tile equal to
// `selection` is selected; a click reports its case through `picked`, also when it is selected.
RowLayout {
    id: root

    property string selection
    signal picked(string appearance)

    Layout.fillWidth: true
    Layout.topMargin: 12
    Layout.bottomMargin: 10
    spacing: 16

    Repeater {
        model: [
            { choice: "system", name: "System" },
            { choice: "light", name: "Light" },
            { choice: "dark", name: "Dark" },
        ]
        delegate: ChoiceTile {
            required property var modelData
            objectName: "tile-" + modelData.choice
            choice: modelData.choice
            name: modelData.name
            stackSpacing: 7
            selected: root.selection === modelData.choice
            onClicked: root.picked(modelData.choice)
        }
    }
    Item {
        Layout.fillWidth: true
    }
}
