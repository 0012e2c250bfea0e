import QtQuick
import QtQuick.Layouts
import Pellmar.Panel

// The one-row banner of the results card when new copies are not being saved, with the remedy
// in place: capture paused by the user, a copy waiting to be read, or reading copies refused.
// Which kind shows is PanelCards' choice; the banner draws it and runs its buttons.
Item {
    id: root

    required property PanelCards cards
    // "paused", "pending" or "denied".
    required property string kind

    readonly property bool paused: kind === "paused"

    implicitHeight: 62

    Rectangle {
        objectName: "wash"
        anchors.fill: parent
        color: root.paused ? PanelStyle.warningWash : "transparent"
    }
    Rectangle {
        objectName: "topHairline"
        width: parent.width
        height: 0.5
        color: PanelStyle.separator
    }
}
