import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.Library
import Pellmar.Common

// One pinboard a copy is on: its tile and name on a faint wash of its colour; a click runs
// `open`. `board` is {id, name, color, symbol}.
PressFade {
    id: root

    required property var board
    // Runs on a click (AbstractButton keeps the name `action` for itself).
    property var open: null
    // The width the chip takes when nothing cuts its name.
    readonly property real naturalWidth: 4 + 15 + 5 + name.implicitWidth + 8

    implicitWidth: naturalWidth
    implicitHeight: 22
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Open " + root.board.name
    Accessible.role: Accessible.Button
    Accessible.name: "Open " + root.board.name
    onClicked: {
        if (typeof root.open === "function")
            root.open()
    }

    background: Rectangle {
        objectName: "wash"
        radius: height / 2
        color: {
            const colour = AppStyle.pinboardColour(root.board.color)
            return Qt.rgba(colour.r, colour.g, colour.b, 0.14)
        }
    }
    contentItem: Item {
        PinboardTile {
            objectName: "tile"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            board: root.board
            size: 15
        }
        Text {
            id: name
            objectName: "name"
            x: 4 + 15 + 5
            width: Math.max(0, parent.width - x - 8)
            anchors.verticalCenter: parent.verticalCenter
            text: root.board.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: AppStyle.inkSecondary
        }
    }
}
