import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// One entry of a settings window's sidebar, 40 high: a coloured round badge with a white symbol
// and a title. The selected entry sits on a lifted module surface (and shows no hover tint),
// a hovered one on a light tint; the whole rounded rectangle takes the click.
Item {
    id: root

    property string title
    property string symbol
    property color color: House.accent
    property bool selected: false

    readonly property bool hovering: hover.hovered

    signal chosen()

    implicitHeight: 40
    height: 40
    width: parent ? parent.width : implicitWidth
    implicitWidth: 6 + 28 + 10 + label.implicitWidth + 10

    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.selectable: true
    Accessible.selected: root.selected
    Accessible.onPressAction: root.chosen()

    HouseModuleBackground {
        objectName: "selectedSurface"
        anchors.fill: parent
        cornerRadius: 14
        lifted: true
        visible: root.selected
    }

    Rectangle {
        objectName: "hoverFill"
        anchors.fill: parent
        radius: 14
        color: House.hoverFill
        opacity: !root.selected && root.hovering ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing } }
    }

    Item {
        id: badge
        objectName: "badge"
        x: 6
        width: 28
        height: 28
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: root.color
        }

        TopEdgeHighlight {
            anchors.fill: parent
            radius: width / 2
            color: Qt.rgba(1, 1, 1, 0.25)
        }

        HouseSymbol {
            anchors.centerIn: parent
            name: root.symbol
            size: 13
            color: "white"
        }
    }

    Text {
        id: label
        objectName: "title"
        x: badge.x + badge.width + 10
        width: Math.max(0, root.width - x - 10)
        anchors.verticalCenter: parent.verticalCenter
        text: root.title
        textFormat: Text.PlainText
        elide: Text.ElideRight
        maximumLineCount: 1
        // 13.5 points: Qt Quick sizes fonts in whole pixels.
        font.pixelSize: 14
        font.weight: root.selected ? Font.DemiBold : Font.Medium
        color: House.ink
    }

    // The hit area is the rounded rectangle, spacer included.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return HouseSettingsMetrics.insideRounded(point.x, point.y, root.width, root.height, 14)
        }
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        // Taken on press, so a row inside another tappable view is the one that answers.
        gesturePolicy: TapHandler.ReleaseWithinBounds
        objectName: "tap"
        onTapped: root.chosen()
    }
}
