import QtQuick
import Pellmar.Panel
import Pellmar.Common

// A thin rounded bar along one edge of a Flickable that shows which part of the content is in
// view, while the content is longer than the view. It takes no pointer: the view scrolls with
// the wheel, a drag or the keys. Plain items, so a view that scrolls loads no Controls.
Item {
    id: root

    required property Flickable flickable
    property int orientation: Qt.Vertical

    readonly property bool vertical: orientation === Qt.Vertical
    readonly property real ratio: vertical ? flickable.visibleArea.heightRatio : flickable.visibleArea.widthRatio
    readonly property real position: vertical ? flickable.visibleArea.yPosition : flickable.visibleArea.xPosition
    readonly property real length: vertical ? height : width

    visible: ratio > 0 && ratio < 1
    implicitWidth: vertical ? 8 : 0
    implicitHeight: vertical ? 0 : 8

    Rectangle {
        objectName: "thumb"
        // Never shorter than its own width, and held inside the track while the view overshoots.
        readonly property real extent: Math.min(root.length, Math.max(root.ratio * root.length, 16))
        readonly property real start: Math.max(0, Math.min(root.position * root.length, root.length - extent))
        x: root.vertical ? 2 : start
        y: root.vertical ? start : 2
        width: root.vertical ? 4 : extent
        height: root.vertical ? extent : 4
        radius: 2
        color: GlassStyle.secondaryText
        opacity: root.flickable.moving ? 0.7 : 0.4
    }
}
