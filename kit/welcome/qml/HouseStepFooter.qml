import QtQuick
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Welcome

// The foot of a step, 72 points high whatever its buttons: the progress dots on the left and the
// step's buttons (the footer's children) on the right, at least 16 points apart.
Item {
    id: root

    property int count: 0
    property int index: 0
    default property alias buttons: buttonRow.data

    implicitHeight: HouseWelcome.footerHeight
    height: HouseWelcome.footerHeight

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 24
        anchors.rightMargin: 24
        spacing: 10

        HouseStepDots {
            objectName: "dots"
            count: root.count
            index: root.index
            Layout.alignment: Qt.AlignVCenter
        }

        Item {
            Layout.fillWidth: true
            Layout.minimumWidth: 16
        }

        Row {
            id: buttonRow
            objectName: "buttons"
            spacing: 10
            Layout.alignment: Qt.AlignVCenter
        }
    }
}
