import QtQuick
import QtQuick.Templates as T
import Pellmar.Common

// A segmented picker over `options`, showing `title(option)` in each segment; the segment equal
// to `selection` is lit. A click reports exactly that option through `picked`, and the page
// writes it. It keeps its ideal size; `label` is only read out.
Rectangle {
    id: root

    property string label
    property var options: []
    property var title: function(option) { return String(option) }
    property var selection
    signal picked(var option)

    implicitWidth: segments.implicitWidth + 4
    implicitHeight: 24
    radius: 7
    color: AppStyle.controlFill
    Accessible.role: Accessible.PageTabList
    Accessible.name: label

    Row {
        id: segments
        anchors.centerIn: parent
        spacing: 0

        Repeater {
            model: root.options
            delegate: T.AbstractButton {
                id: segment
                required property var modelData
                required property int index
                readonly property bool chosen: modelData === root.selection

                objectName: "segment" + index
                padding: 0
                focusPolicy: Qt.NoFocus
                implicitWidth: caption.implicitWidth + 20
                implicitHeight: 20
                Accessible.role: Accessible.PageTab
                Accessible.name: caption.text
                Accessible.selected: chosen
                onClicked: root.picked(segment.modelData)

                background: Rectangle {
                    radius: 5
                    visible: segment.chosen
                    color: AppStyle.segmentSelected
                    border.width: 0.5
                    border.color: AppStyle.buttonStroke
                }
                contentItem: Text {
                    id: caption
                    text: root.title(segment.modelData)
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    font.pixelSize: 12
                    font.weight: segment.chosen ? Font.Medium : Font.Normal
                    color: AppStyle.ink
                }
            }
        }
    }
}
