import QtQuick
import Pellmar.Settings
import Pellmar.Common

// The Privacy page's pause button: "Resume Saving" while saving is paused, else "Pause Saving",
// which offers an hour, until tomorrow or until resumed. It follows the pause wherever it is set.
Item {
    id: root

    property QtObject engine
    // The pause it starts and ends; tests reach it to set its calendar.
    readonly property alias pause: pause

    implicitWidth: pause.paused ? resumeButton.implicitWidth : pauseButton.implicitWidth
    implicitHeight: pause.paused ? resumeButton.implicitHeight : pauseButton.implicitHeight

    SettingsPause {
        id: pause
        objectName: "pause"
        engine: root.engine
    }

    FormButton {
        id: resumeButton
        objectName: "resumeButton"
        visible: pause.paused
        title: "Resume Saving"
        onClicked: pause.resume()
    }

    MenuButton {
        id: pauseButton
        objectName: "pauseButton"
        visible: !pause.paused
        implicitHeight: 28
        implicitWidth: label.implicitWidth + 24
        Accessible.role: Accessible.ButtonMenu
        Accessible.name: "Pause Saving"
        items: function() {
            return [
                { title: "Pause for 1 Hour", action: () => pause.pauseForAnHour() },
                { title: "Pause Until Tomorrow", action: () => pause.pauseUntilTomorrow() },
                { title: "Pause Until I Resume", action: () => pause.pauseUntilResumed() },
            ]
        }

        background: Item {
            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 1
                anchors.bottomMargin: -1
                radius: 7
                color: Qt.rgba(0, 0, 0, 0.08)
            }
            Rectangle {
                anchors.fill: parent
                radius: 7
                color: AppStyle.buttonFill
                border.width: 0.5
                border.color: AppStyle.buttonStroke
            }
        }
        contentItem: Item {
            Row {
                id: label
                anchors.centerIn: parent
                spacing: 6
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Pause Saving"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: AppStyle.ink
                }
                LineSymbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "chevron.down"
                    size: 10
                    color: AppStyle.inkTertiary
                }
            }
        }
    }
}
