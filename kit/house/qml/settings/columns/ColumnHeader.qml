import QtQuick
import Pellmar.House

// A column page's title block: a bold title over a secondary subtitle, sitting on the bottom
// edge of a 52-point band (2 above it, 10 in from the leading edge) however tall the texts are.
Item {
    id: root

    property string title
    property string subtitle

    implicitHeight: 52
    height: 52
    implicitWidth: texts.implicitWidth + 20

    Column {
        id: texts
        objectName: "texts"
        x: 10
        width: Math.max(0, root.width - 20)
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 2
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
            id: subtitleText
            objectName: "subtitle"
            width: parent.width
            text: root.subtitle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: House.inkSecondary
            // A new subtitle cross-fades in; the title changes at once.
            Behavior on text {
                SequentialAnimation {
                    NumberAnimation { target: subtitleText; property: "opacity"; to: 0; duration: PellmarMotion.quick.duration / 2 }
                    PropertyAction {}
                    NumberAnimation { target: subtitleText; property: "opacity"; to: 1; duration: PellmarMotion.quick.duration / 2 }
                }
            }
        }
    }
}
