import QtQuick
import Pellmar.Common

// The greeting: the moving picture of the panel, the title, the sentence that says how the
// panel opens and the kinds of copies kept. It has no buttons of its own.
Column {
    id: root

    required property QtObject welcome

    WelcomeHelloPicture {
        objectName: "picture"
        anchors.horizontalCenter: parent.horizontalCenter
        hint: root.welcome.helloHint
        highlight: root.welcome.highlight
    }
    WelcomeTitle {
        objectName: "title"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 22
        text: "Everything you copy,\none keystroke away"
    }
    WelcomeText {
        objectName: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        maxWidth: Math.min(420, root.width)
        text: root.welcome.helloText
    }
    Row {
        objectName: "chips"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 18
        spacing: 8

        Repeater {
            model: [
                { label: "Text", symbol: "text.alignleft" },
                { label: "Links", symbol: "link" },
                { label: "Images", symbol: "photo" },
                { label: "Colours", symbol: "circle.lefthalf.filled" },
                { label: "Code", symbol: "chevron.left.forwardslash.chevron.right" }
            ]

            Rectangle {
                required property var modelData

                objectName: "chip:" + modelData.label
                width: chip.implicitWidth + 20
                height: 26
                radius: 13
                color: Qt.rgba(AppStyle.controlFill.r, AppStyle.controlFill.g, AppStyle.controlFill.b,
                               AppStyle.controlFill.a * 0.9)

                Row {
                    id: chip
                    anchors.centerIn: parent
                    spacing: 5

                    LineSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: modelData.symbol
                        size: 12
                        color: AppStyle.inkSecondary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        color: AppStyle.inkSecondary
                        font.pixelSize: 12
                        font.weight: Font.Medium
                    }
                }
            }
        }
    }
}
