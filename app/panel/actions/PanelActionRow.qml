import QtQuick
import Pellmar.Panel
import Pellmar.Common

// One action of the action list: icon tile, title, and at the end the example or the key
// caption. Selected, it sits on the accent and draws everything in white. The looks it picks
// between are worked out by PanelActionListModel; this view lays them out.
Item {
    id: root

    required property string title
    required property var symbol
    required property var glyph
    required property int glyphSize
    required property string iconTone
    required property string trailing
    required property bool trailingIsExample
    required property bool selected

    readonly property color iconColour: iconTone === "onAccent" ? GlassStyle.selectedText
                                      : iconTone === "destructive" ? Qt.rgba(1, 0.231, 0.188, 0.85)
                                      : GlassStyle.secondaryText
    readonly property color trailingColour: selected ? GlassStyle.selectedSecondaryText : GlassStyle.tertiaryText

    implicitHeight: 36

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 10
        antialiasing: true
        visible: root.selected
        color: GlassStyle.accent
    }

    Rectangle {
        id: tile
        objectName: "tile"
        x: 10
        anchors.verticalCenter: parent.verticalCenter
        width: 24
        height: 24
        radius: 6
        antialiasing: true
        color: root.selected ? Qt.rgba(1, 1, 1, 0.22) : GlassStyle.controlFill

        LineSymbol {
            objectName: "symbol"
            anchors.centerIn: parent
            visible: root.symbol !== undefined
            name: root.symbol === undefined ? "" : root.symbol
            size: 12
            color: root.iconColour
        }
        Text {
            objectName: "glyph"
            anchors.centerIn: parent
            visible: root.symbol === undefined && root.glyph !== undefined
            text: root.glyph === undefined ? "" : root.glyph
            textFormat: Text.PlainText
            font.pixelSize: root.glyphSize
            font.bold: true
            font.letterSpacing: -0.2
            color: root.iconColour
        }
    }

    Text {
        id: title
        objectName: "title"
        anchors.left: tile.right
        anchors.leftMargin: 10
        anchors.right: trailingText.visible ? trailingText.left : parent.right
        anchors.rightMargin: trailingText.visible ? 8 : 10
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: GlassStyle.rowTitleFont
        color: root.selected ? GlassStyle.selectedText : GlassStyle.primaryText
    }

    Text {
        id: trailingText
        objectName: "trailing"
        anchors.right: parent.right
        anchors.rightMargin: 10
        anchors.verticalCenter: parent.verticalCenter
        // An example gives way to the title; a key caption is short and always whole.
        width: root.trailingIsExample ? Math.min(implicitWidth, Math.max(0, root.width * 0.45)) : implicitWidth
        visible: root.trailing !== ""
        text: root.trailing
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: root.trailingIsExample ? exampleFont : GlassStyle.rowShortcutFont
        color: root.trailingColour

        readonly property font exampleFont: Qt.font({ family: GlassStyle.noteFont.family, pixelSize: 12 })
    }
}
