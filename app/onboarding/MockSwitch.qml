import QtQuick
import Pellmar.House
import Pellmar.Welcome
import Pellmar.Common

// A drawn on/off switch, 38 × 22: the knob slides to the trailing end on an accent track when
// `on`. With `pulse` a 4-wide focus ring lies 2 to 6 outside the track; it is drawn outside the
// switch's own bounds, so it takes no room in the layout.
Item {
    id: root

    property bool on: false
    property bool pulse: false

    implicitWidth: 38
    implicitHeight: 22

    // The knob slides and the accent fades in through an animation of the switch's own rather
    // than Behaviors, so a switch that goes mid-slide takes its animation with it.
    onOnChanged: {
        slide.to = root.on ? 18 : 2
        tint.to = root.on ? 1 : 0
        turn.restart()
    }
    Component.onCompleted: {
        knob.x = root.on ? 18 : 2
        accent.opacity = root.on ? 1 : 0
    }
    Component.onDestruction: turn.stop()

    ParallelAnimation {
        id: turn

        NumberAnimation {
            id: slide
            target: knob
            property: "x"
            duration: PellmarMotion.standard.duration
            easing: PellmarMotion.standard.easing
        }
        NumberAnimation {
            id: tint
            target: accent
            property: "opacity"
            duration: PellmarMotion.standard.duration
            easing: PellmarMotion.standard.easing
        }
    }

    Rectangle {
        objectName: "ring"
        visible: root.pulse
        x: -6
        y: -6
        width: root.width + 12
        height: root.height + 12
        radius: height / 2
        color: "transparent"
        border.width: 4
        border.color: AppStyle.focusTint
    }

    Rectangle {
        objectName: "track"
        anchors.fill: parent
        radius: height / 2
        color: HouseWelcomePalette.isDark ? Qt.rgba(1, 1, 1, 0.2) : Qt.rgba(225 / 255, 225 / 255, 230 / 255, 1)
    }
    Rectangle {
        id: accent
        objectName: "accent"
        anchors.fill: parent
        radius: height / 2
        color: "#0A6CF0"
        opacity: 0
    }

    Item {
        id: knob
        objectName: "knob"
        y: 2
        width: 18
        height: 18

        // Black at 0.25 one point below; a blur of 1 is drawn as a sharp offset.
        Rectangle {
            y: 1
            width: parent.width
            height: parent.height
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.25)
        }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: "white"
        }
    }
}
