import QtQuick
import Pellmar.House

// A detail page's title line, 42 high: a bold title over a one-line subtitle, and a trailing
// accessory kept at its own size 2 before the trailing edge; the texts truncate first.
Item {
    id: root

    property string title
    property string subtitle
    // The accessory's items, laid in a row at the trailing end.
    property alias trailing: accessory.data

    implicitHeight: 42
    height: 42

    Row {
        id: accessory
        objectName: "trailing"
        anchors.right: parent.right
        anchors.rightMargin: 2
        anchors.verticalCenter: parent.verticalCenter
        spacing: 6
    }

    Column {
        objectName: "texts"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: Math.max(0, accessory.x - (accessory.width > 0 ? 12 : 0) - x)
        spacing: 1

        Text {
            objectName: "title"
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 18
            font.weight: Font.Bold
            font.letterSpacing: -0.2
            color: House.ink
        }

        Text {
            objectName: "subtitle"
            width: parent.width
            text: root.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: House.inkSecondary
        }
    }
}
