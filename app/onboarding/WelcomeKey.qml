import QtQuick
import Pellmar.House
import Pellmar.Common

// A key cap, 64 × 60, its key in 24 medium. Held (`down`) it is lit: link-blue text on the accent
// tint with an accent rim, its hard edge 1 below instead of 3 and no soft shadow, and it is drawn
// 2 lower, in drawing only: its place in the layout stays.
Item {
    id: root

    property string text
    property bool down: false

    implicitWidth: 64
    implicitHeight: 60
    Accessible.ignored: true

    // The press moves through an animation of the key's own rather than a Behavior: a key whose
    // row is remade mid-press goes with its animation, where a Behavior's would run on.
    onDownChanged: {
        press.to = root.down ? 2 : 0
        press.restart()
    }
    Component.onCompleted: face.y = root.down ? 2 : 0
    Component.onDestruction: press.stop()

    NumberAnimation {
        id: press
        target: face
        property: "y"
        duration: PellmarMotion.quick.duration
        easing: PellmarMotion.quick.easing
    }

    Item {
        id: face
        objectName: "face"
        width: root.width
        height: root.height


        // The shadows' blurs are drawn as sharp offsets, as elsewhere on a plain X server.
        Rectangle {
            objectName: "softShadow"
            y: 6
            width: parent.width
            height: parent.height
            radius: 13
            color: Qt.rgba(30 / 255, 30 / 255, 70 / 255, root.down ? 0 : 0.08)
        }
        Rectangle {
            objectName: "hardEdge"
            y: root.down ? 1 : 3
            width: parent.width
            height: parent.height
            radius: 13
            color: Qt.rgba(0, 0, 0, root.down ? 0.08 : 0.1)
        }
        Rectangle {
            objectName: "cap"
            anchors.fill: parent
            radius: 13
            color: root.down ? AppStyle.accentTint : AppStyle.buttonFill
            border.width: root.down ? 1 : 0.5
            border.color: root.down ? Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b, 0.35)
                                    : Qt.rgba(0, 0, 0, 0.14)
        }
        Text {
            objectName: "label"
            anchors.centerIn: parent
            text: root.text
            textFormat: Text.PlainText
            color: root.down ? AppStyle.accentText : AppStyle.ink
            font.pixelSize: 24
            font.weight: Font.Medium
        }
    }
}
