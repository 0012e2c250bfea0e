import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// The selected copy's title, renamed in place: a double click on it or the pencil opens a field
// holding the copy's own name (the shown title as its placeholder); Return or the field losing
// the focus ends the renaming once and stores the name, which the engine trims and an empty one
// clears. Escape and a click elsewhere in the pane store it too.
Item {
    id: root

    required property LibraryDetailModel detail

    property bool editing: false
    property string name: ""

    implicitHeight: 30

    function begin() {
        root.name = root.detail.customTitle
        root.editing = true
        // The field is made as the renaming begins and takes the keys from the next turn on.
        Qt.callLater(function () {
            if (root.editing && field.item)
                field.item.forceActiveFocus()
        })
    }

    function commit() {
        if (!root.editing)
            return
        root.editing = false
        root.detail.rename(root.name)
    }

    Row {
        id: shown
        objectName: "shown"
        visible: !root.editing
        anchors.verticalCenter: parent.verticalCenter
        spacing: 10

        Text {
            id: title
            objectName: "titleText"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.min(implicitWidth, Math.max(0, root.width - pencil.width - shown.spacing))
            text: root.detail.title
            textFormat: Text.PlainText
            maximumLineCount: 1
            wrapMode: Text.NoWrap
            elide: Text.ElideRight
            font.family: AppStyle.detailTitleFont.family
            font.pixelSize: AppStyle.detailTitleFont.pixelSize
            font.weight: AppStyle.detailTitleFont.weight
            font.letterSpacing: -0.36
            color: AppStyle.ink
            // A double click renames the copy; a screen reader reads the title and the pencil
            // beside it does the same by a press.
            Accessible.role: Accessible.StaticText
            Accessible.name: text

            MouseArea {
                anchors.fill: parent
                onDoubleClicked: root.begin()
            }
        }
        PressFade {
            id: pencil
            objectName: "pencil"
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 18
            implicitHeight: 18
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Rename"
            Accessible.role: Accessible.Button
            Accessible.name: "Rename"
            onClicked: root.begin()
            contentItem: Item {
                LineSymbol {
                    anchors.centerIn: parent
                    name: "pencil"
                    size: 14
                    color: AppStyle.inkTertiary
                }
            }
        }
    }

    // Made only while renaming: most copies shown are never renamed, and a field for each would
    // cost every selection a text input laid out with its placeholder.
    Loader {
        id: field
        active: root.editing
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        sourceComponent: Component {
            TextField {
                objectName: "field"
                padding: 0
                background: null
                text: root.name
                onTextEdited: root.name = text
                placeholderText: root.detail.title
                placeholderTextColor: AppStyle.inkTertiary
                font: AppStyle.detailTitleFont
                color: AppStyle.ink
                selectByMouse: true
                onAccepted: root.commit()
                // The window takes Escape first and takes the focus away, which stores the name; a
                // window without that rule stores it here alike.
                Keys.onEscapePressed: root.commit()
                onActiveFocusChanged: {
                    if (!activeFocus)
                        root.commit()
                }
            }
        }
    }
}
