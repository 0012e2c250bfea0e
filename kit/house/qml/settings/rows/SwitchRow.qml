import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// A setting row whose control is the House switch, 40 × 24, on the row's `isOn`: a click on the
// switch turns it, the badge lights with it, and a change from outside moves both.
SettingRow {
    id: root

    property bool isOn: false

    symbolOn: isOn

    HouseSwitch {
        id: toggle
        objectName: "switch"
        title: root.title
        trackWidth: 40
        trackHeight: 24
        onIsOnChanged: if (root.isOn !== isOn) root.isOn = isOn
    }

    // A Binding element, unlike a property binding, outlives the switch's own writes.
    Binding {
        target: toggle
        property: "isOn"
        value: root.isOn
    }
}
