import QtQuick
import Pellmar.Common

// A pill button 32 high, 16 in from either end, its title in 13 medium: `primary` white on the
// accent, `plain` ink on the control fill, `ghost` the secondary ink on nothing, though its whole
// pill still takes clicks. It dims to 0.72 while pressed. Only a primary button answers Return.
// Tab reaches every button, which then shows a ring and answers Space and Return.
PressFade {
    id: root

    property string title
    // "primary", "plain" or "ghost".
    property string style: "primary"

    text: title
    activeFocusOnTab: true
    Accessible.name: title
    Keys.onSpacePressed: root.clicked()
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    implicitHeight: 32
    implicitWidth: label.implicitWidth + 32
    containmentMask: QtObject {
        function contains(point: point): bool {
            // The capsule: the ends are half circles.
            const r = root.height / 2
            const x = Math.min(Math.max(point.x, r), root.width - r)
            return (point.x - x) * (point.x - x) + (point.y - r) * (point.y - r) <= r * r
        }
    }

    background: Rectangle {
        objectName: "capsule"
        radius: height / 2
        color: root.style === "primary" ? AppStyle.accent
             : root.style === "plain" ? AppStyle.controlFill : "transparent"
    }
    Rectangle {
        objectName: "focusRing"
        visible: root.activeFocus
        anchors.fill: parent
        anchors.margins: -3
        radius: height / 2
        color: "transparent"
        border.width: 2
        border.color: AppStyle.accent
    }
    contentItem: Item {
        Text {
            id: label
            objectName: "title"
            anchors.centerIn: parent
            text: root.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            color: root.style === "primary" ? "white"
                 : root.style === "plain" ? AppStyle.ink : AppStyle.inkSecondary
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    Shortcut {
        sequences: ["Return", "Enter"]
        enabled: root.style === "primary" && root.visible && root.enabled
        onActivated: root.clicked()
    }
}
