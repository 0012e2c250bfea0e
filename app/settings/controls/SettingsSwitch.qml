import QtQuick
import QtQuick.Templates as T
import Pellmar.Common

// An on/off switch showing `isOn`; a click asks for the other value through `toggled`, and the
// page writes it (the switch keeps no state of its own). `label` is only read out.
T.AbstractButton {
    id: root

    property string label
    property bool isOn: false
    signal toggled(bool isOn)

    padding: 0
    focusPolicy: Qt.TabFocus
    implicitWidth: 38
    implicitHeight: 22
    opacity: enabled ? 1 : 0.45
    Accessible.role: Accessible.CheckBox
    Accessible.name: label
    Accessible.checkable: true
    Accessible.checked: isOn
    onClicked: root.toggled(!root.isOn)

    background: Rectangle {
        objectName: "track"
        radius: height / 2
        color: root.isOn ? AppStyle.accent : AppStyle.controlFill
        border.width: root.isOn ? 0 : 0.5
        border.color: AppStyle.buttonStroke

        Rectangle {
            objectName: "knob"
            width: parent.height - 4
            height: width
            radius: width / 2
            x: root.isOn ? parent.width - width - 2 : 2
            anchors.verticalCenter: parent.verticalCenter
            color: "white"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }
    }
}
