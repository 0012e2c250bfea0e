import QtQuick
import Pellmar.House
import Pellmar.Common

// The welcome window's card: the window's surface colour on a rounded outline of 22, with an
// edge of 0.5 inside it (black at 0.1, white at 0.12 in the dark) that takes no clicks.
Item {
    Rectangle {
        objectName: "fill"
        anchors.fill: parent
        radius: 22
        color: AppStyle.surfaceBackground
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: 22
        color: "transparent"
        border.width: 0.5
        border.color: HouseWelcomePalette.isDark ? Qt.rgba(1, 1, 1, 0.12) : Qt.rgba(0, 0, 0, 0.1)
    }
}
