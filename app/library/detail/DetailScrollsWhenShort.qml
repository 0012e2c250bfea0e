import QtQuick
import Pellmar.Common

// Shows `content` at its natural height at the top of the room it is given, and lets it scroll,
// without scroll bars, only while it is taller than that room; its bottom edge then fades while
// more of it lies below.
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

    // With no scroll bar, the content fading out at the bottom edge says there is more of it.
    Rectangle {
        objectName: "moreBelow"
        visible: root.scrolls && flick.contentY + flick.height < flick.contentHeight - 1
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: Math.min(28, root.height / 3)
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(AppStyle.windowBackground.r, AppStyle.windowBackground.g, AppStyle.windowBackground.b, 0) }
            GradientStop { position: 1; color: AppStyle.windowBackground }
        }
    }
}
