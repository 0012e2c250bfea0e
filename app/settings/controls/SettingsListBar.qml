import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The bar under a list in a settings group: + and − in small frames, under a line that reaches
// past the group's content. − is usable only while `removable`.
Item {
    id: root

    property string addLabel
    property string addTip
    property string removeLabel
    property string removeTip
    property bool removable: false
    signal add()
    signal remove()

    Layout.fillWidth: true
    Layout.leftMargin: -8
    Layout.rightMargin: -8
    implicitHeight: 30

    Rectangle {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: -6
        anchors.rightMargin: -6
        height: 0.5
        color: AppStyle.hairline
    }
    Row {
        anchors.verticalCenter: parent.verticalCenter
        PressFade {
            objectName: "addButton"
            implicitWidth: 28
            implicitHeight: 24
            Accessible.role: Accessible.Button
            Accessible.name: root.addLabel
            hoverEnabled: true
            toolTip: root.addTip
            contentItem: Item {
                LineSymbol {
                    anchors.centerIn: parent
                    name: "plus"
                    size: 12
                    color: AppStyle.inkSecondary
                }
            }
            onClicked: root.add()
        }
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 0.5
            height: 14
            color: AppStyle.hairline
        }
        PressFade {
            objectName: "removeButton"
            implicitWidth: 28
            implicitHeight: 24
            enabled: root.removable
            opacity: enabled ? 1 : 0.4
            Accessible.role: Accessible.Button
            Accessible.name: root.removeLabel
            hoverEnabled: true
            toolTip: root.removeTip
            contentItem: Item {
                LineSymbol {
                    anchors.centerIn: parent
                    name: "minus"
                    size: 12
                    color: AppStyle.inkSecondary
                }
            }
            onClicked: root.remove()
        }
    }
}
