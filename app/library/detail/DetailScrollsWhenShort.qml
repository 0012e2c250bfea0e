import QtQuick

// Shows `content` at its natural height at the top of the room it is given, and lets it scroll,
// without scroll bars, only while it is taller than that room.
Item {
    id: root

    property Component content
    readonly property bool scrolls: loader.height > height
    readonly property Item contentItem: loader.item

    Flickable {
        id: flick
        objectName: "flick"
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: loader.height
        interactive: root.scrolls
        boundsBehavior: Flickable.StopAtBounds
        onInteractiveChanged: {
            if (!interactive)
                contentY = 0
        }

        Loader {
            id: loader
            width: flick.width
            height: item ? item.implicitHeight : 0
            sourceComponent: root.content
        }
    }
}
