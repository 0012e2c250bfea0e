import QtQuick
import QtQuick.Templates as T
import Pellmar.Settings
import Pellmar.Common

// One tile of a chooser: the picture of `choice` in its rounded frame, the name under it and,
// given one, a caption. The selected tile wears an accent ring around the picture and names
// itself in semibold. A click reports the tile, also when it is already selected.
T.AbstractButton {
    id: root

    property string choice
    property string name
    property string caption
    property bool selected: false
    property real stackSpacing: 7
    // Room under the picture before the name.
    property real pictureSpace: 0

    padding: 0
    focusPolicy: Qt.TabFocus
    implicitWidth: Math.max(picture.implicitWidth + 6, names.implicitWidth)
    implicitHeight: column.implicitHeight + 6
    Accessible.role: Accessible.RadioButton
    Accessible.name: name
    Accessible.checkable: true
    Accessible.checked: selected
    Accessible.selected: selected

    contentItem: Item {
        Column {
            id: column
            anchors.horizontalCenter: parent.horizontalCenter
            y: 3
            spacing: root.stackSpacing

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: picture.implicitWidth
                height: picture.implicitHeight + root.pictureSpace

                // The frame grown by 1.5 on every side, stroked 3 wide about that edge.
                Rectangle {
                    objectName: "ring"
                    visible: root.selected
                    x: -3
                    y: -3
                    width: picture.implicitWidth + 6
                    height: picture.implicitHeight + 6
                    radius: 12
                    color: "transparent"
                    border.width: 3
                    border.color: AppStyle.accent
                }
                ChoicePicture {
                    id: picture
                    objectName: "picture"
                    width: implicitWidth
                    height: implicitHeight
                    choice: root.choice
                }
            }
            Column {
                id: names
                anchors.horizontalCenter: parent.horizontalCenter
                spacing: 4
                Text {
                    objectName: "name"
                    anchors.horizontalCenter: parent.horizontalCenter
                    text: root.name
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: root.selected ? Font.DemiBold : Font.Normal
                    color: AppStyle.ink
                }
                Text {
                    objectName: "caption"
                    anchors.horizontalCenter: parent.horizontalCenter
                    visible: root.caption !== ""
                    text: root.caption
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: AppStyle.inkTertiary
                }
            }
        }
    }
}
