import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// A rounded card that stacks its rows without spacing, 14 in from its sides; rows bring their
// own room above and below.
Item {
    id: root

    default property alias content: rows.data

    Layout.fillWidth: true
    implicitWidth: rows.implicitWidth + 28
    implicitHeight: rows.implicitHeight

    // The card's faint shadow: one point down, black at 3 %.
    Rectangle {
        objectName: "shadow"
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: 12
        color: Qt.rgba(0, 0, 0, 0.03)
    }
    Rectangle {
        objectName: "card"
        anchors.fill: parent
        radius: 12
        color: AppStyle.groupFill
        border.width: 0.5
        border.color: AppStyle.groupStroke
    }
    ColumnLayout {
        id: rows
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 0
    }
}
