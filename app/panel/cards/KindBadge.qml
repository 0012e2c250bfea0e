import QtQuick
import Pellmar.Panel
import Pellmar.Common

// A small capsule label, neutral or (`tinted`) in the accent; takes no clicks. Its width comes
// straight from its symbol's size and its title's text, known as soon as they are set, so a
// layout never places it on a width a later pass corrects.
Rectangle {
    id: root

    property string title
    property string symbol
    property bool tinted: false

    readonly property color foreground: tinted ? GlassStyle.accentText : GlassStyle.secondaryText
    readonly property real symbolRoom: glyph.implicitWidth > 0 ? glyph.implicitWidth + 5 : 0

    implicitHeight: 22
    implicitWidth: symbolRoom + label.implicitWidth + 18
    radius: height / 2
    color: tinted ? GlassStyle.accentFill : GlassStyle.controlFill

    LineSymbol {
        id: glyph
        objectName: "symbol"
        x: 9
        anchors.verticalCenter: parent.verticalCenter
        visible: root.symbol !== ""
        name: root.symbol
        size: 10.5
        color: root.foreground
    }
    Text {
        id: label
        objectName: "title"
        x: 9 + root.symbolRoom
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        font: GlassStyle.pillFont
        color: root.foreground
    }
}
