import QtQuick
import Pellmar.Common

// A capsule button around any label, 30 high and 12 in from either end. The label is the
// capsule's content and draws itself with `foreground` and `labelFont`, white on the accent when
// `primary`, else the secondary ink on a rimmed capsule with a faint shadow below.
PressFade {
    id: root

    property bool primary: false
    default property alias label: holder.data

    readonly property color foreground: primary ? "white" : AppStyle.inkSecondary
    // 12.5 medium; a font takes whole pixels, and half sizes round up as the palettes' do.
    readonly property font labelFont: Qt.font({ pixelSize: 13, weight: Font.Medium })

    implicitHeight: 30
    implicitWidth: holder.childrenRect.width + 24

    background: Item {
        // Black at 0.06 one point below; its 1.5-point blur is below what a plain X server can
        // draw cheaply, so the shadow is a sharp offset of the capsule.
        Rectangle {
            objectName: "shadow"
            visible: !root.primary
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: height / 2
            color: Qt.rgba(0, 0, 0, 0.06)
        }
        Rectangle {
            objectName: "capsule"
            anchors.fill: parent
            radius: height / 2
            color: root.primary ? AppStyle.accent : AppStyle.capsuleFill
            // A half-point rim inside the edge, never thinner than one device pixel.
            border.width: root.primary ? 0 : GlassStyle.hairline
            border.color: AppStyle.capsuleStroke
        }
    }

    contentItem: Item {
        Item {
            id: holder
            objectName: "label"
            anchors.centerIn: parent
            width: childrenRect.width
            height: childrenRect.height
        }
    }
}
