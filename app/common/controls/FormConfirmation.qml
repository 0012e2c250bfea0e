import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pellmar.Common

// A confirmation of something that cannot be undone: the title, an optional message, one
// destructive button per choice ({ value, title }) and Cancel. A choice reports its value through
// `chosen`; closing the dialog any other way chooses nothing.
Basic.Dialog {
    id: root

    property string message
    property var choices: []
    signal chosen(var value)

    anchors.centerIn: parent
    width: 360
    modal: true

    contentItem: Text {
        objectName: "message"
        visible: root.message !== ""
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 13
        color: AppStyle.ink
    }
    footer: ColumnLayout {
        spacing: 8
        Repeater {
            model: root.choices
            delegate: FormButton {
                required property var modelData
                required property int index
                objectName: "choice" + index
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                title: modelData.title
                destructive: true
                onClicked: {
                    root.close()
                    root.chosen(modelData.value)
                }
            }
        }
        FormButton {
            objectName: "cancelButton"
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 12
            title: "Cancel"
            onClicked: root.close()
        }
    }
}
