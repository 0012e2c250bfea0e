import QtQuick
import QtQuick.Window
import Pellmar.Welcome

// The welcome window's stage: the application's card behind the card content, which sits at the
// top, centred across; no glass and no accessory. `measured` passes on the content's size.
// Dragging the background moves the window.
HouseWelcomeStage {
    id: root

    required property QtObject welcome
    required property QtObject controller

    signal measured(double width, double height)

    // Reports the content's present size again, for a listener that came after the first report.
    function remeasure() {
        view.measured(view.width, view.height)
    }

    cornerRadius: 22

    // Escape ends the welcome as the window's close button does.
    Shortcut {
        sequence: "Escape"
        onActivated: root.controller.finish()
    }
    // Behind everything drawn, so a press that no control takes and is then dragged moves the
    // window, as its title bar does.
    Item {
        objectName: "mover"
        anchors.fill: parent
        z: -1

        DragHandler {
            target: null
            onActiveChanged: if (active) root.Window.window.startSystemMove()
        }
    }
    card: VaviWelcomeCard {}
    // A screen too short for a step (a large scale on a small screen) scrolls it, rather than
    // cutting off its foot with the buttons.
    content: Flickable {
        objectName: "stepScroller"
        contentWidth: width
        contentHeight: view.height
        clip: true
        interactive: contentHeight > height + 0.5
        boundsBehavior: Flickable.StopAtBounds

        VaviWelcomeView {
            id: view
            objectName: "view"
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            welcome: root.welcome
            controller: root.controller
            onMeasured: (width, height) => root.measured(width, height)
        }
    }
}
