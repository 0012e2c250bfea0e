import QtQuick
import QtQuick.Templates as T
import Qt5Compat.GraphicalEffects
import Pellmar.House
import Pellmar.Welcome

// A welcome button, 32 points high: prominent (white on an accent capsule that lightens under
// the pointer and darkens while pressed) or plain (ink on a module capsule). Its label is one
// line at least `minWidth` less the padding wide (64 unless set; null for none). Disabled it is
// drawn at 0.45 and never takes the hover look.
T.AbstractButton {
    id: root

    property bool prominent: false
    property var minWidth: 64
    // The pointer is over the button; it turns true only while the button is enabled.
    property bool hovering: false

    readonly property real sidePadding: prominent ? 22 : 18
    readonly property real labelWidth: HouseWelcome.labelWidth(
        metrics.advanceWidth, typeof minWidth === "number" ? minWidth - 2 * sidePadding : null)

    // The pointer's arrivals and departures, from the hover tracker.
    function pointerEntered() {
        if (root.enabled)
            root.hovering = true
    }
    function pointerLeft() {
        root.hovering = false
    }

    implicitWidth: labelWidth + 2 * sidePadding
    implicitHeight: 32
    opacity: enabled ? 1 : 0.45

    Accessible.role: Accessible.Button
    Accessible.name: root.text

    Behavior on opacity {
        NumberAnimation {
            duration: PellmarMotion.quick.duration
            easing: PellmarMotion.quick.easing
        }
    }

    TextMetrics {
        id: metrics
        font: label.font
        text: root.text
    }

    HoverHandler {
        id: hover
        onHoveredChanged: hovered ? root.pointerEntered() : root.pointerLeft()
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

        // The brightness shift of the prominent look: darker pressed, lighter under the pointer.
        Rectangle {
            objectName: "brightness"
            visible: root.prominent
            anchors.fill: parent
            radius: height / 2
            color: root.pressed ? Qt.rgba(0, 0, 0, 0.08) : root.hovering ? Qt.rgba(1, 1, 1, 0.04) : "transparent"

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
        Text {
            id: label
            objectName: "label"
            anchors.centerIn: parent
            width: root.labelWidth
            horizontalAlignment: Text.AlignHCenter
            text: root.text
            textFormat: Text.PlainText
            elide: Text.ElideNone
            maximumLineCount: 1
            font.pixelSize: 13
            font.weight: root.prominent ? Font.DemiBold : Font.Medium
            color: root.prominent ? "white" : House.ink
        }
    }
}
