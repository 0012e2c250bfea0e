import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The well at the leading end of a row: `size` square (or round), a quiet fill behind its
// content, white when its row is selected. Content larger than the well is cut at its outline.
Item {
    id: root

    property bool selected: false
    property real size: 32
    property bool round: false
    default property alias content: inner.data

    readonly property real side: HouseSettingsMetrics.length(size)
    readonly property real cornerRadius: HouseSettingsMetrics.wellRadius(side, round)

    implicitWidth: side
    implicitHeight: side
    width: side
    height: side

    Rectangle {
        id: fill
        objectName: "fill"
        anchors.fill: parent
        radius: root.cornerRadius
        clip: true
        color: root.selected ? Qt.rgba(1, 1, 1, 0.92) : House.chipFill

        Item {
            id: inner
            objectName: "content"
            anchors.fill: parent
            // Children are centred in the well.
            onChildrenChanged: {
                for (let i = 0; i < children.length; ++i)
                    children[i].anchors.centerIn = inner
            }
        }
    }
}
