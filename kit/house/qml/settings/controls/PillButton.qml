import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Pellmar.House
import Pellmar.HouseSettings

// The settings kit's 30-high pill button: prominent (white on an accent capsule that lightens
// under the pointer and darkens while pressed) or plain (ink on a raised module capsule). With
// `minWidth` (a number; HouseSettingsControls.pillStandardMinWidth is the usual 52) the label
// stays one line and the pill is at least that wide; without one the label takes what the pill
// is given. `symbol` names an optional symbol before the title. Disabled it is drawn at 0.45
// and never takes the hover look.
T.AbstractButton {
    id: root

    property bool prominent: false
    property var minWidth
    property string symbol
    // The pointer is over the button; never while the button is disabled.
    readonly property bool hovering: hover.hovered && root.enabled
    // The prominent fill's brightness shift: pressed wins over hover.
    readonly property real brightness: prominent ? HouseSettingsControls.pillBrightness(root.pressed, root.hovering) : 0
    readonly property bool fitsLabel: typeof minWidth === "number" && isFinite(minWidth)
    readonly property real labelNatural: label.implicitWidth + (icon.known ? icon.width + line.spacing : 0)

    implicitWidth: HouseSettingsControls.pillWidth(labelNatural, minWidth)
    implicitHeight: 30
    height: 30
    leftPadding: 11
    rightPadding: 13
    topPadding: 0
    bottomPadding: 0
    opacity: enabled ? 1 : 0.45

    Accessible.role: Accessible.Button
    Accessible.name: root.text

    HoverHandler {
        id: hover
    }

    background: Item {
        RectangularGlow {
            visible: root.prominent
            anchors.fill: parent
            anchors.topMargin: 4
            anchors.bottomMargin: -4
            glowRadius: 5
            cornerRadius: height / 2 + glowRadius
            color: House.accentShadow
        }

        Rectangle {
            objectName: "accentFill"
            visible: root.prominent
            anchors.fill: parent
            radius: height / 2
            color: House.accent
        }

        Rectangle {
            objectName: "brightness"
            visible: root.prominent
            anchors.fill: parent
            radius: height / 2
            color: root.brightness > 0 ? Qt.rgba(1, 1, 1, root.brightness)
                 : root.brightness < 0 ? Qt.rgba(0, 0, 0, -root.brightness) : "transparent"

            Behavior on color {
                ColorAnimation {
                    duration: PellmarMotion.quick.duration
                    easing: PellmarMotion.quick.easing
                }
            }
        }

        TopEdgeHighlight {
            visible: root.prominent
            anchors.fill: parent
            radius: height / 2
            color: Qt.rgba(1, 1, 1, 0.28)
        }

        HouseModule {
            objectName: "module"
            visible: !root.prominent
            anchors.fill: parent
            radius: height / 2
            hovering: root.hovering
            pressed: root.pressed
            lifted: true
        }
    }

    contentItem: Item {
        Row {
            id: line
            objectName: "line"
            anchors.centerIn: parent
            spacing: 6

            HouseSymbol {
                id: icon
                anchors.verticalCenter: parent.verticalCenter
                name: root.symbol
                size: 12
                color: label.color
            }

            Text {
                id: label
                objectName: "label"
                anchors.verticalCenter: parent.verticalCenter
                // With a minimum the label is never cut; without one it takes what is left.
                width: root.fitsLabel
                       ? Math.max(implicitWidth, HouseSettingsControls.pillLabelWidth(root.labelNatural, root.minWidth)
                                                 - (icon.known ? icon.width + line.spacing : 0))
                       : Math.max(0, Math.min(implicitWidth, root.availableWidth - (icon.known ? icon.width + line.spacing : 0)))
                horizontalAlignment: Text.AlignHCenter
                text: root.text
                textFormat: Text.PlainText
                elide: root.fitsLabel ? Text.ElideNone : Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: root.prominent ? Font.DemiBold : Font.Normal
                color: root.prominent ? "white" : House.ink
            }
        }
    }
}
