import QtQuick
import Pellmar.House

// A floating surface's glass: a translucent material (thinner for clear glass) with a
// 1-point white edge inside its border.
Item {
    id: root

    property real cornerRadius: 0
    property int clarity: HouseGlassMaterial.Regular

    Rectangle {
        objectName: "material"
        anchors.fill: parent
        radius: root.cornerRadius
        color: root.clarity === HouseGlassMaterial.Clear ? HouseGlassMaterial.clearFill
                                                           : HouseGlassMaterial.regularFill
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: root.cornerRadius
        color: "transparent"
        border.width: 1
        border.color: HouseGlassMaterial.backgroundEdge
    }
}
