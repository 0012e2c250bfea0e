import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellmar.Common

// A page of the settings sidebar: its coloured badge with the page's symbol in white, and its
// title, medium and on the selection fill while the page is shown. The whole row takes clicks.
T.AbstractButton {
    id: root

    property string page
    property string title
    property string symbol
    property color badgeColour
    property bool selected: false

    padding: 0
    focusPolicy: Qt.NoFocus
    implicitHeight: 30
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected

    background: Rectangle {
        objectName: "selection"
        radius: 8
        visible: root.selected
        color: AppStyle.rowSelected
    }
    contentItem: Item {
        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 8
            anchors.rightMargin: 8
            spacing: 9

            Rectangle {
                objectName: "badge"
                implicitWidth: 22
                implicitHeight: 22
                radius: 6
                color: root.badgeColour

                LineSymbol {
                    anchors.centerIn: parent
                    name: root.symbol
                    size: 11.5
                    color: "white"
                }
            }
            Text {
                objectName: "title"
                Layout.fillWidth: true
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: root.selected ? Font.Medium : Font.Normal
                color: AppStyle.ink
            }
        }
    }
}
