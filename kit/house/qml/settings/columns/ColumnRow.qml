import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The selectable row of a settings column: a well, a title and an optional subtitle. A click
// anywhere in the row calls `chosen`; the caller decides what is selected and passes it back.
// A selected row sits on an accent plate with a soft shadow and shows white text, a hovered
// one on a faint plate. Each plate leaves 2 free above and below.
Item {
    id: root

    property string title
    property var subtitle
    property bool selected: false
    property real titleSize: 13.5
    property real inset: 6
    property real gap: 12
    default property alias well: wellSlot.data

    readonly property bool hovering: hover.hovered
    readonly property bool hasSubtitle: subtitle !== undefined && subtitle !== null
    readonly property color foreground: selected ? "white" : House.ink

    signal chosen()

    implicitHeight: 44
    height: HouseSettingsMetrics.length(implicitHeight)
    width: parent ? parent.width : implicitWidth

    Accessible.role: Accessible.Button
    Accessible.name: root.title
    Accessible.selectable: true
    Accessible.selected: root.selected
    Accessible.onPressAction: root.chosen()

    SoftShadow {
        objectName: "plateShadow"
        x: plate.x
        y: plate.y + 3
        width: plate.width
        height: plate.height
        cornerRadius: plate.radius
        radius: 4
        color: House.accentShadow
        opacity: root.selected ? 1 : 0
        Behavior on opacity { NumberAnimation { duration: PellmarMotion.standard.duration; easing: PellmarMotion.standard.easing } }
    }

    Rectangle {
        id: plate
        objectName: "plate"
        anchors.fill: parent
        anchors.topMargin: 2
        anchors.bottomMargin: 2
        radius: 15
        color: root.selected ? House.accent : root.hovering ? House.hoverFill : "transparent"
        Behavior on color {
            ColorAnimation {
                duration: root.selected ? PellmarMotion.standard.duration : PellmarMotion.quick.duration
                easing: root.selected ? PellmarMotion.standard.easing : PellmarMotion.quick.easing
            }
        }
    }

    Row {
        id: line
        x: root.inset
        width: Math.max(0, root.width - root.inset - 12)
        anchors.verticalCenter: parent.verticalCenter
        spacing: root.gap

        Item {
            id: wellSlot
            objectName: "well"
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }

        Column {
            objectName: "texts"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - wellSlot.width - (wellSlot.width > 0 ? root.gap : 0))
            spacing: 1

            Text {
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                // Qt Quick sizes fonts in whole pixels.
                font.pixelSize: Math.max(1, Math.round(HouseSettingsMetrics.length(root.titleSize) > 0 ? root.titleSize : 13.5))
                font.weight: Font.DemiBold
                color: root.foreground
            }

            Text {
                objectName: "subtitle"
                visible: root.hasSubtitle
                width: parent.width
                text: root.hasSubtitle ? String(root.subtitle) : ""
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 12
                color: root.selected ? "white" : House.inkSecondary
            }
        }
    }

    // The whole row takes the click, empty space included, within its rounded outline.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return HouseSettingsMetrics.insideRounded(point.x, point.y, root.width, root.height, 16)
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
