import QtQuick
import Pellmar.House
import Pellmar.Panel

// A segmented picker over `options`; the segment whose option equals `selection` carries the
// thumb. Clicking a segment sets `selection` (the caller follows it). A selection that is not
// among the options shows no thumb. 32 high.
Rectangle {
    id: root

    property var options: []
    property var title: function(option) { return String(option) }
    property var selection

    readonly property int selectedIndex: {
        for (let i = 0; i < options.length; ++i) {
            if (options[i] === selection)
                return i
        }
        return -1
    }
    readonly property real segmentWidth: options.length > 0 ? (width - 4) / options.length : 0

    implicitHeight: 32
    implicitWidth: {
        let widest = 0
        for (let i = 0; i < measures.count; ++i)
            widest = Math.max(widest, measures.itemAt(i).implicitWidth)
        return widest * options.length + 4 + options.length * 16
    }
    radius: 9
    color: PanelStyle.controlFill

    Repeater {
        id: measures
        model: root.options.length
        Text {
            visible: false
            text: root.title(root.options[index])
            font.pixelSize: 13
            font.weight: Font.Medium
        }
    }

    Item {
        objectName: "thumb"
        visible: root.selectedIndex >= 0
        x: 2 + root.selectedIndex * root.segmentWidth
        y: 2
        width: root.segmentWidth
        height: 28
        Behavior on x {
            NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
        }

        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: 7
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: 7
            color: PanelStyle.segmentThumbFill
            border.width: PanelStyle.hairline
            border.color: Qt.rgba(0, 0, 0, 0.06)
        }
    }

    Row {
        x: 2
        y: 2
        Repeater {
            model: root.options.length
            delegate: Item {
                id: segment
                objectName: "segment" + index
                readonly property bool selected: index === root.selectedIndex
                width: root.segmentWidth
                height: 28

                Text {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width)
                    text: root.title(root.options[index])
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    font.pixelSize: 13
                    font.weight: Font.Medium
                    color: segment.selected ? PanelStyle.primaryText : PanelStyle.secondaryText
                    Behavior on color {
                        ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
                    }
                }
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.selection = root.options[index]
                }
            }
        }
    }
}
