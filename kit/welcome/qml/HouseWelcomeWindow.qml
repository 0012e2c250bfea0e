import QtQuick
import Pellmar.HouseSettings
import Pellmar.Welcome

// A welcome window: frameless and rounded (`cornerRadius`, 26 unless the application says).
// Under a compositor (`compositing`, the application's to say) its corners are translucent;
// without one it is shaped to its outline. Dragging its background moves it.
HouseWelcomeWindowBase {
    id: root

    property bool compositing: false

    HouseWindowShape {
        window: root
        radius: root.cornerRadius
        compositing: root.compositing
    }

    // Behind every view, so a press that no control takes starts the move.
    Item {
        objectName: "mover"
        anchors.fill: parent
        z: -1

        DragHandler {
            target: null
            onActiveChanged: if (active) root.startSystemMove()
        }
    }
}
