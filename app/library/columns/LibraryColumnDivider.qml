import QtQuick
import Pellmar.Library
import Pellmar.Common

// The hairline between the list and the detail pane, with a wider area that takes the pointer:
// it shows the split cursor, and a drag sizes the list from the width it had on the screen when
// the drag began, measured on the screen so the moving divider does not disturb it.
Item {
    id: divider

    // The list's width on the screen now.
    required property double current
    // A drag asks to store this width (always within the stored range).
    signal moved(double storedWidth)

    width: LibraryColumns.hairline
    Accessible.role: Accessible.Splitter
    Accessible.name: "Divider between the list and the copy"

    Rectangle {
        anchors.fill: parent
        color: AppStyle.hairline
    }

    MouseArea {
        id: hit
        objectName: "dividerHit"
        width: LibraryColumns.hitWidth
        height: parent.height
        anchors.horizontalCenter: parent.horizontalCenter
        hoverEnabled: true
        cursorShape: Qt.SplitHCursor
        preventStealing: true

        property double start: NaN
        property double pressedAt: 0

        onPressed: mouse => {
            hit.pressedAt = hit.mapToGlobal(mouse.x, mouse.y).x
            hit.start = NaN
        }
        onPositionChanged: mouse => {
            if (!hit.pressed)
                return
            const dx = hit.mapToGlobal(mouse.x, mouse.y).x - hit.pressedAt
            if (isNaN(hit.start)) {
                if (Math.abs(dx) < 1)
                    return
                hit.start = divider.current
            }
            divider.moved(LibraryColumns.dragged(hit.start, dx))
        }
        onReleased: hit.start = NaN
        onCanceled: hit.start = NaN
    }
}
