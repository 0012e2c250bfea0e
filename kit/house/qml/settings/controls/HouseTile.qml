import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The settings kit's toggle tile: a badge, the title and a status line ("On" or "Off", then
// " · " and the detail when one is given, even an empty one). A click anywhere on it turns
// `isOn`; the badge is an accent disc with a white symbol while on. At least 64 high.
Item {
    id: root

    property string title
    property string symbol
    property var detail
    property bool isOn: false

    readonly property bool hovering: hover.hovered
    readonly property string statusWord: isOn ? qsTr("On") : qsTr("Off")
    readonly property string status: detail === undefined || detail === null
                                     ? statusWord : qsTr("%1 · %2").arg(statusWord).arg(String(detail))

    function toggle() {
        root.isOn = !root.isOn
    }

    implicitWidth: 200
    implicitHeight: Math.max(64, Math.max(badge.height, texts.implicitHeight) + 24)
    width: parent ? parent.width : implicitWidth

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.title
    Accessible.description: root.statusWord
    Accessible.checkable: true
    Accessible.checked: root.isOn
    Accessible.onToggleAction: root.toggle()
    Accessible.onPressAction: root.toggle()

    HouseModule {
        objectName: "surface"
        anchors.fill: parent
        radius: 21
        hovering: root.hovering
        pressed: false
        lifted: true
    }

    Row {
        id: line
        x: 12
        width: Math.max(0, root.width - 24)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Rectangle {
            id: badge
            objectName: "badge"
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: 34
            radius: 17
            color: root.isOn ? House.accent : House.chipFill
            Behavior on color {
                ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
            }

            HouseSymbol {
                anchors.centerIn: parent
                name: root.symbol
                size: 15
                color: root.isOn ? "white" : House.ink
            }
        }

        Column {
            id: texts
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - badge.width - line.spacing)
            spacing: 1

            Text {
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: House.ink
            }

            Text {
                objectName: "status"
                width: parent.width
                text: root.status
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                font.pixelSize: 12
                color: House.inkSecondary
            }
        }
    }

    // The whole tile takes the click, within its rounded outline.
    containmentMask: QtObject {
        function contains(point: point): bool {
            return HouseSettingsMetrics.insideRounded(point.x, point.y, root.width, root.height, 21)
        }
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        objectName: "tap"
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: root.toggle()
    }
}
