import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// A row of the drawn settings card, 46 high, its content 14 in from either end with 10 between
// items in 13 regular. A highlighted row has an accent wash at 0.06; every row but the first has
// a hairline along its top. The card rounds the wash of its last row to its own corners.
Item {
    id: root

    property bool highlighted: false
    property bool first: false
    // Set by the card on its last row.
    property real bottomRadius: 0
    default property alias content: layout.data

    implicitWidth: layout.implicitWidth + 28
    implicitHeight: 46
    // Rows span the card: each holds a spacer that takes the room left.
    width: parent ? parent.width : implicitWidth
    height: implicitHeight

    Item {
        anchors.fill: parent
        clip: true

        Rectangle {
            objectName: "wash"
            visible: root.highlighted
            y: -root.bottomRadius
            width: parent.width
            height: parent.height + root.bottomRadius
            radius: root.bottomRadius
            color: Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b, 0.06)
        }
    }

    Rectangle {
        objectName: "hairline"
        visible: !root.first
        width: parent.width
        height: 0.5
        color: AppStyle.hairline
    }

    RowLayout {
        id: layout
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14
        spacing: 10
    }
}
