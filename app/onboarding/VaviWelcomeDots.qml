import QtQuick
import Pellmar.House
import Pellmar.Common

// Where the flow is: one dot a step, 6 apart; the current one 18 wide in ink, those before in
// the strong shade, those after in the strong stroke. Read out as one element, "Step 3 of 5".
Row {
    id: root

    property int current: 0
    readonly property int count: 5

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: HouseControls.stepLabel(root.current, root.count)

    Repeater {
        model: root.count

        Rectangle {
            required property int index

            height: 6
            width: index === root.current ? 18 : 6
            radius: 3
            color: index === root.current ? AppStyle.ink
                 : index < root.current ? AppStyle.shadeStrong : AppStyle.strokeStrong
            Accessible.ignored: true

            Behavior on width {
                NumberAnimation {
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }
            }
        }
    }
}
