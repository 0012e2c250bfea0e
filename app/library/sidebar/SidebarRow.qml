import QtQuick
import QtQuick.Templates as T
import Pellmar.Library
import Pellmar.Common

// The one row look of the sidebar: a glyph, a one-line title and, at the trailing edge, a count
// or else a hint, 28 high. A targeted row (a drag over it) is tinted with the accent, else a
// selected row filled, else a hovered one. The whole row is a button.
T.AbstractButton {
    id: root

    property string title
    // The count as the locale writes it; empty for none.
    property string count
    property string hint
    property bool selected: false
    property bool muted: false
    property bool targeted: false
    // The leading glyph, 18 wide.
    property Component glyph: null

    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    implicitHeight: 28
    height: 28
    Accessible.role: Accessible.Button
    Accessible.name: title
    Accessible.selected: selected

    background: Rectangle {
        objectName: "fill"
        radius: 8
        antialiasing: true
        color: root.targeted ? AppStyle.accentTint
             : root.selected ? AppStyle.rowSelected
             : root.hovered ? AppStyle.rowHover : "transparent"
    }

    contentItem: Item {
        Loader {
            id: glyphHolder
            objectName: "glyph"
            x: 8
            width: 18
            height: parent.height
            sourceComponent: root.glyph
        }
        Text {
            objectName: "title"
            x: glyphHolder.x + glyphHolder.width + 9
            width: Math.max(0, trailing.x - 4 - x)
            anchors.verticalCenter: parent.verticalCenter
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            font.pixelSize: 13
            font.weight: root.selected ? Font.Medium : Font.Normal
            color: root.muted ? AppStyle.inkTertiary : AppStyle.ink
        }
        Text {
            id: trailing
            objectName: "trailing"
            x: parent.width - 8 - width
            anchors.verticalCenter: parent.verticalCenter
            text: root.count !== "" ? root.count : root.hint
            textFormat: Text.PlainText
            font: AppStyle.countFont
            color: AppStyle.inkTertiary
        }
    }
}
