import QtQuick
import Pellmar.House
import Pellmar.Common

// Where the flow is: one dot a step this computer shows, 6 apart; the current one 18 wide in
// ink, those before in the strong shade, those after in the strong stroke. Read out as one
// element, "Step 3 of 5". While reading other programs' copies is allowed, the step that asks
// for it is skipped both ways and has no dot (unless it is on screen), so the dots never jump.
Row {
    id: root

    // The step shown, as the flow numbers it (0 to 4).
    property int current: 0
    property bool clipboardAllowed: false
    // The flow's number of the step that asks to read other programs' copies.
    readonly property int clipboardStep: 2
    readonly property bool skipsClipboard: clipboardAllowed && current !== clipboardStep
    readonly property int count: skipsClipboard ? 4 : 5
    // The current step among the dots drawn.
    readonly property int position: skipsClipboard && current > clipboardStep ? current - 1 : current

    spacing: 6
    Accessible.role: Accessible.StaticText
    Accessible.name: HouseControls.stepLabel(root.position, root.count)

    Repeater {
        model: root.count

        Rectangle {
            required property int index

            height: 6
            width: index === root.position ? 18 : 6
            radius: 3
            color: index === root.position ? AppStyle.ink
                 : index < root.position ? AppStyle.shadeStrong : AppStyle.strokeStrong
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
