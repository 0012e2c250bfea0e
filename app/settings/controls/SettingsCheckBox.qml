import QtQuick
import QtQuick.Templates as T
import Pellmar.Common

// A check box with a symbol and a title, 36 high, showing `isOn`; a click asks for the other value
// through `toggled`, and the page writes it (the box keeps no state of its own).
T.AbstractButton {
    id: root

    property string title
    property string symbol
    property bool isOn: false
    signal toggled(bool isOn)

    padding: 0
    leftPadding: 4
    focusPolicy: Qt.TabFocus
    implicitWidth: leftPadding + content.implicitWidth
    implicitHeight: 36
    Accessible.role: Accessible.CheckBox
    Accessible.name: title
    Accessible.checkable: true
    Accessible.checked: isOn
    onClicked: root.toggled(!root.isOn)

    contentItem: Item {
        Row {
            id: content
            anchors.verticalCenter: parent.verticalCenter
            spacing: 10

            Rectangle {
                objectName: "box"
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                radius: 4
                color: root.isOn ? AppStyle.accent : AppStyle.buttonFill
                border.width: root.isOn ? 0 : 0.5
                border.color: AppStyle.buttonStroke

                Text {
                    anchors.centerIn: parent
                    visible: root.isOn
                    text: "✓"
                    font.pixelSize: 11
                    font.weight: Font.Bold
                    color: "white"
                }
            }
            // Room for the symbol only when there is one: the empty room stood the title 36
            // from its box.
            Item {
                visible: root.symbol !== ""
                anchors.verticalCenter: parent.verticalCenter
                width: 16
                height: 16
                LineSymbol {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 13
                    color: AppStyle.inkTertiary
                }
            }
            Text {
                objectName: "title"
                anchors.verticalCenter: parent.verticalCenter
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: AppStyle.ink
            }
        }
    }
}
