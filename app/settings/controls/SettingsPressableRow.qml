import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// A settings row whose whole rectangle is one plain button: a click anywhere on it, the
// trailing control included, sends `clicked`.
Item {
    id: root

    property alias title: row.title
    default property alias trailing: row.trailing
    signal clicked()

    Layout.fillWidth: true
    implicitWidth: row.implicitWidth
    implicitHeight: row.implicitHeight
    Accessible.role: Accessible.Button
    Accessible.name: root.title

    FormRow {
        id: row
        width: root.width
        height: root.height
    }
    MouseArea {
        objectName: "rowArea"
        anchors.fill: parent
        cursorShape: Qt.PointingHandCursor
        onClicked: root.clicked()
    }
}
