import QtQuick
import QtQuick.Layouts
import Pellmar.Settings

// The panel-size picker: Compact, Regular and Large as small pictures of the panel, each with
// what it shows. The tile equal to `selection` is selected; a click reports its case through
// `picked`, also when it is selected.
RowLayout {
    id: root

    property string selection
    signal picked(string size)

    Layout.fillWidth: true
    Layout.topMargin: 12
    Layout.bottomMargin: 10
    spacing: 14

    Repeater {
        model: [
            { choice: "compact", name: "Compact", caption: "List only" },
            { choice: "regular", name: "Regular", caption: "List and preview" },
            { choice: "large", name: "Large", caption: "Bigger preview" },
        ]
        delegate: ChoiceTile {
            required property var modelData
            objectName: "tile-" + modelData.choice
            choice: modelData.choice
            name: modelData.name
            caption: modelData.caption
            stackSpacing: 4
            pictureSpace: 3
            selected: root.selection === modelData.choice
            onClicked: root.picked(modelData.choice)
        }
    }
    Item {
        Layout.fillWidth: true
    }
}
