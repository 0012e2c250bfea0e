import QtQuick
import QtQuick.Window
import Pellmar.House
import Pellmar.HouseSettings

// The shell of a settings window: frameless, its glass drawn to a rounded outline of radius 30
// with the rim over the content. Under a compositor (`compositing`, the application's to say)
// the corners are translucent; without one the window is shaped to its outline. Dragging the
// background moves it, dragging the 6-point band along the outline resizes it, and with no
// window-manager buttons it draws its own close button at the top leading corner; Ctrl+W closes.
Window {
    id: root

    property real cornerRadius: 30
    property bool compositing: false
    default property alias content: contentSlot.data

    flags: Qt.Window | Qt.FramelessWindowHint
    color: "transparent"
    minimumWidth: 2 * cornerRadius
    minimumHeight: 2 * cornerRadius

    HouseWindowShape {
        window: root
        radius: root.cornerRadius
        compositing: root.compositing
    }

    Shortcut {
        sequence: "Ctrl+W"
        context: Qt.WindowShortcut
        onActivated: root.close()
    }

    HouseWindowGlass {
        objectName: "glass"
        anchors.fill: parent
        cornerRadius: root.cornerRadius

        DragHandler {
            objectName: "mover"
            target: null
            onActiveChanged: if (active) root.startSystemMove()
        }
    }

    Item {
        id: contentSlot
        objectName: "content"
        anchors.fill: parent
    }

    HouseWindowRim {
        objectName: "rim"
        anchors.fill: parent
        cornerRadius: root.cornerRadius
    }

    Item {
        id: closeButton
        objectName: "closeButton"
        x: 18
        y: 18
        width: 14
        height: 14

        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Close")
        Accessible.onPressAction: root.close()

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: closeTap.pressed ? Qt.darker("#ff5f57", 1.2) : "#ff5f57"
            border.width: 0.5
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }

        HouseSymbol {
            anchors.centerIn: parent
            name: "xmark"
            size: 8
            color: Qt.rgba(0, 0, 0, 0.55)
            visible: closeHover.hovered
        }

        HoverHandler {
            id: closeHover
        }

        TapHandler {
            id: closeTap
            onTapped: root.close()
        }
    }

    // The resize band: a strip along each side, above everything, so a press on the outline
    // resizes whatever lies beneath; near a corner it resizes both edges.
    Repeater {
        model: [
            { x: 0, y: 0, w: root.width, h: HouseSettingsMetrics.resizeBand, cursor: Qt.SizeVerCursor },
            { x: 0, y: root.height - HouseSettingsMetrics.resizeBand, w: root.width, h: HouseSettingsMetrics.resizeBand, cursor: Qt.SizeVerCursor },
            { x: 0, y: 0, w: HouseSettingsMetrics.resizeBand, h: root.height, cursor: Qt.SizeHorCursor },
            { x: root.width - HouseSettingsMetrics.resizeBand, y: 0, w: HouseSettingsMetrics.resizeBand, h: root.height, cursor: Qt.SizeHorCursor }
        ]

        Item {
            id: band
            required property var modelData
            objectName: "resizeBand"
            x: modelData.x
            y: modelData.y
            width: modelData.w
            height: modelData.h

            HoverHandler {
                cursorShape: band.modelData.cursor
            }

            DragHandler {
                target: null
                onActiveChanged: {
                    if (!active)
                        return
                    const at = band.mapToItem(null, centroid.pressPosition.x, centroid.pressPosition.y)
                    const edges = HouseSettingsMetrics.resizeEdges(at.x, at.y, root.width, root.height)
                    if (edges !== 0)
                        root.startSystemResize(edges)
                }
            }
        }
    }
}
