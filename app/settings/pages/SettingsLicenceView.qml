import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// A licence text in a read-only view of ours, as plain text, with a button that closes it.
Basic.Dialog {
    id: root

    property string text

    anchors.centerIn: parent
    width: 440
    height: 360
    modal: true

    contentItem: Basic.ScrollView {
        Basic.TextArea {
            objectName: "licenceText"
            text: root.text
            textFormat: TextEdit.PlainText
            readOnly: true
            selectByMouse: true
            wrapMode: TextEdit.Wrap
            font.pixelSize: 12
            color: AppStyle.ink
            background: null
        }
    }
    footer: RowLayout {
        Item {
            Layout.fillWidth: true
        }
        FormButton {
            objectName: "doneButton"
            Layout.margins: 12
            title: "Done"
            onClicked: root.close()
        }
    }
}
