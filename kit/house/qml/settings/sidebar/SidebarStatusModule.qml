import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// A status block for a settings window's sidebar, on a lifted module surface (radius 21): the
// caller's tile with an on/off dot at its bottom trailing corner, a title and a one-line status.
Item {
    id: root

    property string title
    property string status
    property bool isOn: false
    // The tile's items.
    property alias tile: tileSlot.data

    width: parent ? parent.width : implicitWidth
    implicitWidth: 10 + tileSlot.width + 9 + texts.implicitWidth + 8
    implicitHeight: 10 + Math.max(tileSlot.height, texts.height) + 10

    Accessible.role: Accessible.StaticText
    Accessible.name: root.title + ", " + root.status

    HouseModuleBackground {
        objectName: "surface"
        anchors.fill: parent
        cornerRadius: 21
        hovering: false
        lifted: true
    }

    Item {
        id: tileSlot
        objectName: "tile"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: childrenRect.width
        height: childrenRect.height
    }

    // Beside the tile rather than in it, so the tile keeps the size of what the caller put in.
    Rectangle {
        id: dot
        objectName: "dot"
        // The dot's centre on the tile's bottom trailing corner, then 3 right and 3 down.
        x: tileSlot.x + tileSlot.width - width / 2 + 3
        y: tileSlot.y + tileSlot.height - height / 2 + 3
        width: 10
        height: 10
        radius: 5
        color: root.isOn ? "#34c759" : House.inkSecondary
        border.width: 2
        border.color: House.isDark ? Qt.rgba(0.169, 0.18, 0.227, 1) : Qt.rgba(0.957, 0.965, 0.984, 1)
        Behavior on color { ColorAnimation { duration: PellmarMotion.standard.duration; easing: PellmarMotion.standard.easing } }
    }

    Column {
        id: texts
        objectName: "texts"
        x: tileSlot.x + tileSlot.width + 9
        width: Math.max(0, root.width - x - 8)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 1

        Text {
            objectName: "title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: Font.DemiBold
            color: House.ink
        }

        Text {
            objectName: "status"
            width: parent.width
            text: root.status
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: House.inkSecondary
        }
    }
}
