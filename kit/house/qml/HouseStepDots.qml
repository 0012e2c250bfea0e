import QtQuick
import Pellmar.House

// Progress through numbered steps: the current step a wide accent capsule, the rest small
// dots. Read out as one element, "Step 2 of 5".
Row {
    id: root

    property int count: 0
    property int index: 0

    spacing: 5

    Accessible.role: Accessible.StaticText
    Accessible.name: HouseControls.stepLabel(root.index, root.count)

    Repeater {
        model: HouseControls.stepDotCount(root.count)

        Rectangle {
            required property int index
            readonly property bool current: HouseControls.stepIsCurrent(index, root.index, root.count)

            anchors.verticalCenter: parent.verticalCenter
            height: 6
            width: current ? 18 : 6
            radius: 3
            color: current ? House.accent : HouseWelcomePalette.dot
            Accessible.ignored: true

            Behavior on width {
                NumberAnimation {
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }
            }
            Behavior on color {
                ColorAnimation {
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }
            }
        }
    }
}
