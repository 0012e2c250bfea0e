import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// Brings the hidden sidebar back: "sidebar.left" in a 32 × 28 frame that takes the pointer
// over all of it.
PressFade {
    id: root

    // Runs on a click (AbstractButton keeps the name `action` for itself).
    property var showAction: null

    implicitWidth: 32
    implicitHeight: 28
    onClicked: {
        if (typeof root.showAction === "function")
            root.showAction()
    }
    hoverEnabled: true
    ToolTip.visible: hovered
    ToolTip.delay: 600
    ToolTip.text: "Show Sidebar"
    Accessible.role: Accessible.Button
    Accessible.name: "Show sidebar"

    contentItem: Item {
        LineSymbol {
            anchors.centerIn: parent
            name: "sidebar.left"
            size: 14
            color: AppStyle.inkSecondary
        }
    }
}
