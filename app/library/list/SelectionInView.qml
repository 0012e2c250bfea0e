import QtQuick

// Brings the selected copy into `view` once, as soon as the view has rows and room for them: a
// layout switch makes the list or the grid anew, and a view made anew starts at its top, far
// from a copy selected further down. Later selections the view follows by itself.
Item {
    id: root

    required property ListView view
    // The view's row of the selected copy, -1 for none; asked once the view can show it.
    required property var selectedRow

    property bool done: false

    visible: false

    function place() {
        if (done || view.count === 0 || view.width <= 0 || view.height <= 0)
            return
        done = true
        const row = selectedRow()
        if (row >= 0)
            view.positionViewAtIndex(row, ListView.Center)
    }

    // Later, not at once: a view still being made goes to its top when it is completed, after
    // its size and its rows may have come.
    Component.onCompleted: Qt.callLater(place)
    Connections {
        target: root.view
        function onCountChanged() { Qt.callLater(root.place) }
        function onWidthChanged() { Qt.callLater(root.place) }
        function onHeightChanged() { Qt.callLater(root.place) }
    }
}
