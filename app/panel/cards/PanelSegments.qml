import QtQuick
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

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
    // Each segment is as wide as its title and its padding plus an equal share of the room
    // left, so a long title ("One per Ctrl+V") is not cut while shorter ones have room to spare.
    readonly property var segmentWidths: {
        const widths = []
        let used = 0
        for (let i = 0; i < measures.count; ++i) {
            const measure = measures.itemAt(i)
            const each = (measure !== null ? measure.implicitWidth : 0) + 16
            widths.push(each)
            used += each
        }
        const share = widths.length > 0 ? (width - 4 - used) / widths.length : 0
        return widths.map(each => Math.max(0, each + share))
    }
    function segmentX(index) {
        let x = 2
        for (let i = 0; i < index && i < segmentWidths.length; ++i)
            x += segmentWidths[i]
        return x
    }

    implicitHeight: 32
    implicitWidth: {
        let widest = 0
        for (let i = 0; i < measures.count; ++i)
            widest = Math.max(widest, measures.itemAt(i).implicitWidth)
        return widest * options.length + 4 + options.length * 16
    }
    radius: 9
    color: GlassStyle.controlFill

    Repeater {
        id: measures
        model: root.options.length
        Text {
            visible: false
            text: root.title(root.options[index])
            font: GlassStyle.chipFont
        }
    }

    Item {
        objectName: "thumb"
        visible: root.selectedIndex >= 0
        x: root.segmentX(root.selectedIndex)
        y: 2
        width: root.segmentWidths[root.selectedIndex] ?? 0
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
            color: GlassStyle.segmentThumbFill
            border.width: GlassStyle.hairline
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
                width: root.segmentWidths[index] ?? 0
                height: 28

                Text {
                    objectName: "title"
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, parent.width)
                    text: root.title(root.options[index])
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: GlassStyle.chipFont
                    color: segment.selected ? GlassStyle.primaryText : GlassStyle.secondaryText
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
