import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The standard row of a settings page on a raised module: an optional round symbol badge, a
// title with an optional wrapping subtitle, and the caller's control (the row's children) at
// the trailing end. The badge is lit while `symbolOn`: the page's HouseSettings.settingTint, or
// the accent without one. The row has no click of its own; `hoverChange` tells the pointer
// entering (true) and leaving (false).
Item {
    id: root

    property string symbol
    property bool symbolOn: false
    property string title
    property var subtitle
    default property alias control: controlSlot.data

    readonly property bool hasBadge: symbol.length > 0
    readonly property bool hasSubtitle: subtitle !== undefined && subtitle !== null
    readonly property var tint: HouseSettings.settingTint
    readonly property color badgeFill: !symbolOn ? House.chipFill : tint !== undefined ? tint : House.accent
    readonly property real leadingPadding: hasBadge ? 12 : 16

    signal hoverChange(bool inside)

    implicitWidth: 320
    implicitHeight: Math.max(badge.height, texts.implicitHeight, controlSlot.height) + 26
    width: parent ? parent.width : implicitWidth

    HouseModule {
        objectName: "surface"
        anchors.fill: parent
        radius: 21
        hovering: false
        lifted: true
    }

    Row {
        id: line
        x: root.leadingPadding
        width: Math.max(0, root.width - root.leadingPadding - 14)
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        Rectangle {
            id: badge
            objectName: "badge"
            visible: root.hasBadge
            anchors.verticalCenter: parent.verticalCenter
            width: 34
            height: visible ? 34 : 0
            radius: 17
            color: root.badgeFill

            Behavior on color {
                ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
            }

            HouseSymbol {
                objectName: "badgeSymbol"
                anchors.centerIn: parent
                name: root.symbol
                size: 15
                color: root.symbolOn ? "white" : House.ink
            }
        }

        Column {
            id: texts
            objectName: "texts"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - (badge.visible ? badge.width + line.spacing : 0)
                               - (controlSlot.width > 0 ? controlSlot.width + line.spacing : 0))
            spacing: 1

            Text {
                objectName: "title"
                width: parent.width
                text: root.title
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: House.ink
            }

            Text {
                objectName: "subtitle"
                visible: root.hasSubtitle
                width: parent.width
                text: root.hasSubtitle ? String(root.subtitle) : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: House.inkSecondary
            }
        }

        Item {
            id: controlSlot
            objectName: "control"
            anchors.verticalCenter: parent.verticalCenter
            width: childrenRect.width
            height: childrenRect.height
        }
    }

    HoverHandler {
        id: hover
        onHoveredChanged: root.hoverChange(hovered)
    }
}
