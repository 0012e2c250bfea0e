import QtQuick
import Qt5Compat.GraphicalEffects
import Pellmar.House

// An on/off switch: a capsule track, accent when on, with a white knob at the end it is at.
// Each activation writes the negation of `isOn` once; the title is only read out.
Item {
    id: root

    property string title
    property bool isOn: false
    property real trackWidth: 40
    property real trackHeight: 24

    function toggle() {
        root.isOn = !root.isOn
    }

    implicitWidth: trackWidth
    implicitHeight: trackHeight

    Accessible.role: Accessible.CheckBox
    Accessible.name: root.title
    Accessible.description: HouseControls.switchAccessibleValue(root.isOn)
    Accessible.checkable: true
    Accessible.checked: root.isOn
    Accessible.onToggleAction: root.toggle()
    Accessible.onPressAction: root.toggle()

    Rectangle {
        id: track
        objectName: "track"
        width: root.trackWidth
        height: root.trackHeight
        radius: height / 2
        color: root.isOn ? House.accent : House.track

        Behavior on color {
            ColorAnimation {
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }
    }

    RectangularGlow {
        anchors.fill: knob
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        glowRadius: 1.5
        cornerRadius: knob.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.30)
    }

    Rectangle {
        id: knob
        objectName: "knob"
        width: HouseControls.switchKnobDiameter(root.trackWidth, root.trackHeight)
        height: width
        radius: width / 2
        y: (root.trackHeight - height) / 2
        x: HouseControls.switchKnobX(root.isOn, root.trackWidth, root.trackHeight)
        color: "white"

        Behavior on x {
            NumberAnimation {
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }
    }

    MouseArea {
        anchors.fill: track
        onClicked: mouse => {
            if (HouseControls.switchHits(mouse.x, mouse.y, root.trackWidth, root.trackHeight))
                root.toggle()
        }
    }
}
