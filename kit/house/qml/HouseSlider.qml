import QtQuick
import Qt5Compat.GraphicalEffects
import Pellmar.House

// A horizontal slider over `from` … `to`: a track, an accent fill up to the knob's centre and a
// white knob. A press or drag anywhere writes `value` at once, unsnapped, unless the slider is
// disabled; assistive technology steps it by a twentieth of the range either way.
Item {
    id: root

    property string title
    property real value: 0
    property real from: 0
    property real to: 1
    property real knob: 22

    readonly property real knobCenter: HouseControls.sliderKnobCenter(root.value, root.from, root.to,
                                                                       root.width, root.knob)

    function dragTo(x) {
        const written = HouseControls.sliderValueForDrag(x, root.from, root.to, root.width, root.knob)
        if (written !== undefined)
            root.value = written
    }

    implicitWidth: 200
    implicitHeight: knob
    height: knob

    Accessible.role: Accessible.Slider
    Accessible.name: root.title
    Accessible.description: HouseControls.sliderAccessibleValue(root.value)
    Accessible.onIncreaseAction: root.value = HouseControls.sliderIncremented(root.value, root.from, root.to)
    Accessible.onDecreaseAction: root.value = HouseControls.sliderDecremented(root.value, root.from, root.to)

    Rectangle {
        objectName: "track"
        anchors.verticalCenter: parent.verticalCenter
        width: root.width
        height: 6
        radius: 3
        color: House.track
        Accessible.ignored: true
    }

    Rectangle {
        objectName: "fill"
        anchors.verticalCenter: parent.verticalCenter
        width: HouseControls.sliderFillWidth(root.value, root.from, root.to, root.width, root.knob)
        height: 6
        radius: 3
        color: House.accent
        Accessible.ignored: true
    }

    RectangularGlow {
        anchors.fill: knobCircle
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        glowRadius: 2
        cornerRadius: knobCircle.radius + glowRadius
        color: Qt.rgba(0, 0, 0, 0.30)
    }

    Rectangle {
        id: knobCircle
        objectName: "knob"
        x: root.knobCenter - root.knob / 2
        width: root.knob
        height: root.knob
        radius: root.knob / 2
        color: "white"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.08)
        Accessible.ignored: true
    }

    MouseArea {
        anchors.fill: parent
        onPressed: mouse => root.dragTo(mouse.x)
        onPositionChanged: mouse => root.dragTo(mouse.x)
    }
}
