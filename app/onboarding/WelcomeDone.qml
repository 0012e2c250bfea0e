import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The last step: the green check, the sentence that says how to get a copy back, the login
// switch (which only changes the state; the flow acts on it when it finishes) and three tips.
Column {
    id: root

    required property QtObject welcome

    Rectangle {
        objectName: "badge"
        anchors.horizontalCenter: parent.horizontalCenter
        width: 72
        height: 72
        radius: 36
        color: AppStyle.greenTint

        LineSymbol {
            anchors.centerIn: parent
            name: "checkmark"
            size: 30
            color: Qt.rgba(40 / 255, 167 / 255, 69 / 255, 1)
        }
    }
    WelcomeTitle {
        objectName: "title"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 18
        text: "Pellmar Clipboard is ready"
    }
    WelcomeText {
        objectName: "text"
        anchors.horizontalCenter: parent.horizontalCenter
        maxWidth: Math.min(400, root.width)
        text: root.welcome.doneText
    }
    Item {
        anchors.horizontalCenter: parent.horizontalCenter
        width: 400
        height: 22 + 44

        Rectangle {
            objectName: "loginRow"
            y: 22
            width: 400
            height: 44
            radius: 12
            color: AppStyle.buttonFill
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.1)

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 14
                anchors.rightMargin: 14

                Text {
                    text: "Open at login"
                    color: AppStyle.ink
                    font.pixelSize: 13
                    Accessible.ignored: true
                }
                Item {
                    Layout.fillWidth: true
                }
                MockSwitch {
                    id: loginSwitch
                    objectName: "loginSwitch"
                    on: root.welcome.opensAtLogin
                    Accessible.role: Accessible.CheckBox
                    Accessible.name: "Open Pellmar Clipboard at login"
                    Accessible.checkable: true
                    Accessible.checked: on
                    Accessible.onToggleAction: root.welcome.opensAtLogin = !root.welcome.opensAtLogin
                    Accessible.onPressAction: root.welcome.opensAtLogin = !root.welcome.opensAtLogin

                    TapHandler {
                        onTapped: root.welcome.opensAtLogin = !root.welcome.opensAtLogin
                    }
                }
            }
        }
    }
    Row {
        objectName: "tips"
        anchors.horizontalCenter: parent.horizontalCenter
        topPadding: 18
        spacing: 16

        Repeater {
            model: root.welcome.doneTips

            Row {
                id: tip

                required property var modelData

                objectName: "tip:" + modelData.label
                spacing: 6

                Repeater {
                    model: tip.modelData.keys

                    Item {
                        required property string modelData

                        objectName: "chip:" + modelData
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.max(22, chipText.implicitWidth + 12)
                        height: Math.max(22, chipText.implicitHeight)

                        Rectangle {
                            y: 1
                            width: parent.width
                            height: parent.height
                            radius: 6
                            color: Qt.rgba(0, 0, 0, 0.08)
                        }
                        Rectangle {
                            anchors.fill: parent
                            radius: 6
                            color: AppStyle.buttonFill
                            border.width: 0.5
                            border.color: Qt.rgba(0, 0, 0, 0.14)
                        }
                        Text {
                            id: chipText
                            anchors.centerIn: parent
                            text: parent.modelData
                            color: AppStyle.inkSecondary
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                        }
                    }
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: tip.modelData.label
                    color: AppStyle.inkTertiary
                    font.pixelSize: 12
                }
            }
        }
    }
}
