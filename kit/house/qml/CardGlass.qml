import QtQuick
import Pellmar.House

// A card's glass: the regular material with a white edge inside its border, fainter in dark.
Item {
    id: root

    property real cornerRadius: 0

    Rectangle {
        objectName: "material"
        anchors.fill: parent
        radius: root.cornerRadius
        color: HouseGlassMaterial.cardFill
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: HouseGlassMaterial.cardEdge
    }
}
