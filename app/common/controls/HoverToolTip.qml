import QtQuick
import QtQuick.Controls

// The tool tip of a PressFade, made inside its loader the first time the pointer rests on the
// button: the button's `toolTip`, after its `toolTipDelay`, while it is hovered.
Item {
    id: root

    // The loader's button.
    readonly property Item button: parent !== null ? parent.parent : null

    ToolTip {
        objectName: "toolTip"
        parent: root.button
        text: root.button !== null ? root.button.toolTip : ""
        visible: root.button !== null && root.button.hovered
        delay: root.button !== null ? root.button.toolTipDelay : 0
    }
}
