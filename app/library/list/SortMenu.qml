import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// Chooses the order of the library's copies. Its three entries are made each time it opens, so
// the check mark names the order in force then. `capsule` draws a raised capsule button,
// otherwise a bare label for a row of text.
MenuButton {
    id: root

    required property LibraryListModel listModel
    required property QtObject model
    property bool capsule: false

    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Sort"
    Accessible.name: "Sort"

    items: function () {
        const titles = root.listModel.sortTitles()
        const made = []
        for (let i = 0; i < titles.length; ++i) {
            const index = i
            made.push({ title: titles[i], action: function () { root.listModel.chooseSort(index) } })
        }
        return made
    }

    implicitHeight: capsule ? 30 : label.implicitHeight
    contentItem: Item {
        implicitWidth: label.implicitWidth + (root.capsule ? 24 : 0)
        implicitHeight: label.implicitHeight

        Rectangle {
            objectName: "capsule"
            visible: root.capsule
            anchors.fill: parent
            radius: height / 2
            color: AppStyle.capsuleFill
            border.width: 0.5
            border.color: AppStyle.capsuleStroke
        }
        Row {
            id: label
            anchors.centerIn: parent
            spacing: root.capsule ? 5 : 3

            Text {
                objectName: "sortLabel"
                anchors.verticalCenter: parent.verticalCenter
                text: root.model.sortLabel
                textFormat: Text.PlainText
                font.pixelSize: root.capsule ? 13 : 12
                font.weight: root.capsule ? Font.Medium : Font.DemiBold
                color: AppStyle.inkSecondary
            }
            LineSymbol {
                anchors.verticalCenter: parent.verticalCenter
                name: "chevron.down"
                size: root.capsule ? 10 : 9
                color: AppStyle.inkSecondary
            }
        }
    }
}
