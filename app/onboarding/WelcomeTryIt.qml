import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The try-it step: a sample line to copy, the trigger drawn as key caps that light as it is
// pressed, the title and text that follow what happened, and the way to another shortcut. The
// words and caps come worked out from the state (`tryIt`).
Column {
    id: root

    required property QtObject welcome
    required property QtObject controller

    readonly property var words: root.welcome.tryIt
    readonly property bool copied: root.welcome.copied

    Rectangle {
        objectName: "sample"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 440
        height: 52
        radius: 14
        color: AppStyle.buttonFill
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.1)

        // Its soft shadow, 6 below, drawn as a sharp offset behind the row.
        Rectangle {
            z: -1
            y: 6
            width: parent.width
            height: parent.height
            radius: 14
            color: Qt.rgba(30 / 255, 30 / 255, 70 / 255, 0.08)
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 10

            Item {
                Layout.fillWidth: true
                implicitHeight: line.implicitHeight

                Rectangle {
                    objectName: "lineHighlight"
                    width: line.implicitWidth
                    height: line.implicitHeight
                    radius: 3
                    color: Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b,
                                   root.copied ? 0.16 : 0)
                }
                Text {
                    id: line
                    leftPadding: 2
                    rightPadding: 2
                    topPadding: 1
                    bottomPadding: 1
                    text: "Hello from Pellmar Clipboard"
                    color: AppStyle.ink
                    font.pixelSize: 14
                }
            }
            PressFade {
                objectName: "copy"
                text: root.copied ? "Copied" : "Copy"
                implicitWidth: copyLabel.implicitWidth + 24
                implicitHeight: 32
                onClicked: root.controller.copySample()

                background: Rectangle {
                    radius: height / 2
                    color: root.copied ? AppStyle.greenTint : AppStyle.controlFill
                }
                contentItem: Item {
                    Row {
                        id: copyLabel
                        anchors.centerIn: parent
                        spacing: 6

                        LineSymbol {
                            visible: root.copied
                            anchors.verticalCenter: parent.verticalCenter
                            name: "checkmark"
                            size: 11
                            color: AppStyle.greenText
                        }
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.copied ? "Copied" : "Copy"
                            color: root.copied ? AppStyle.greenText : AppStyle.ink
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                        }
                    }
                }
            }
        }
    }

    // The caps: the tapped key twice, the shortcut's keys joined by "+", or nothing. The count
    // alone makes the caps, so a press lights a cap in place rather than making it anew.
    Row {
        objectName: "keys"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 26
        spacing: 10
        Accessible.role: Accessible.Graphic
        Accessible.name: root.words.keysLabel

        Repeater {
            model: root.words.keys.length

            Row {
                id: cap

                required property int index
                readonly property var key: root.words.keys[index] ?? { text: "", down: false, joined: false }

                spacing: 10

                Text {
                    visible: cap.key.joined
                    anchors.verticalCenter: parent.verticalCenter
                    text: "+"
                    color: AppStyle.inkSecondary
                    font.pixelSize: 18
                    Accessible.ignored: true
                }
                WelcomeKey {
                    objectName: "key" + cap.index
                    text: cap.key.text
                    down: cap.key.down
                }
            }
        }
    }
    WelcomeTitle {
        objectName: "title"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 24
        text: root.words.heading
    }
    WelcomeText {
        objectName: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        maxWidth: Math.min(440, root.width)
        text: root.words.detail
    }
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: otherShortcut.width
        height: 12 + otherShortcut.height

        PressFade {
            id: otherShortcut
            objectName: "otherShortcut"
            y: 12
            text: "Use a different shortcut…"
            implicitWidth: otherLabel.implicitWidth
            implicitHeight: otherLabel.implicitHeight
            onClicked: root.controller.openShortcutSettings()

            contentItem: Text {
                id: otherLabel
                text: otherShortcut.text
                color: AppStyle.accentText
                font.pixelSize: 13
                font.weight: Font.DemiBold
            }
        }
    }
}
