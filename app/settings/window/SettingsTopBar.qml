import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The bar over a settings page, 52 high: the back and forward pill, the page's title and, on the
// Shortcuts page only, "Restore Defaults".
Item {
    id: root

    required property QtObject router
    signal restoreDefaults()

    implicitHeight: 52

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        spacing: 12

        Rectangle {
            objectName: "historyPill"
            implicitWidth: arrows.implicitWidth + 4
            implicitHeight: arrows.implicitHeight + 4
            radius: height / 2
            color: AppStyle.capsuleFill
            border.width: 0.5
            border.color: AppStyle.capsuleStroke

            Row {
                id: arrows
                anchors.centerIn: parent
                spacing: 0

                SettingsHistoryButton {
                    objectName: "back"
                    symbol: "chevron.left"
                    words: "Back"
                    usable: root.router.back.length > 0
                    onClicked: root.router.goBack()
                }
                SettingsHistoryButton {
                    objectName: "forward"
                    symbol: "chevron.right"
                    words: "Forward"
                    usable: root.router.forward.length > 0
                    onClicked: root.router.goForward()
                }
            }
        }
        Text {
            objectName: "title"
            text: SettingsPages.title(root.router.page)
            textFormat: Text.PlainText
            font.pixelSize: 15
            font.weight: Font.Bold
            color: AppStyle.ink
        }
        Item {
            Layout.fillWidth: true
        }
        FormButton {
            objectName: "restoreDefaults"
            visible: root.router.page === "shortcuts"
            title: "Restore Defaults"
            onClicked: root.restoreDefaults()
        }
    }
}
