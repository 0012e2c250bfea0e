import QtQuick
import QtQuick.Controls
import Qt5Compat.GraphicalEffects
import Pellmar.HouseSettings

// A vertical scroll area with a bar floating over its top. The bar's measured height is the
// content's top margin and the indicator's, and the strip under it fades (to 0.3 at the edge)
// and blurs; the last 16 points do the same at the bottom. The content may draw 24 points beyond
// each side; past the top and bottom edges it is hidden. Clicks in the strips reach the content.
Item {
    id: root

    // The content's items, stacked from the top; the bar's items, laid over the top edge.
    default property alias content: column.data
    property alias bar: barSlot.data
    property int indicators: ScrollBar.AsNeeded

    readonly property real barHeight: HouseSettingsMetrics.length(barSlot.height)
    readonly property alias flickable: flick

    clip: false

    Item {
        id: area
        objectName: "area"
        x: -HouseSettingsMetrics.sideReach
        width: root.width + 2 * HouseSettingsMetrics.sideReach
        height: root.height
        // Content scrolled past the top or bottom edge is hidden; beside the sides it shows.
        clip: true

        Flickable {
            id: flick
            objectName: "flickable"
            x: HouseSettingsMetrics.sideReach
            width: root.width
            height: root.height
            clip: false
            contentWidth: width
            contentHeight: column.height
            topMargin: root.barHeight
            bottomMargin: HouseSettingsMetrics.bottomEdge
            flickableDirection: Flickable.VerticalFlick
            boundsBehavior: HouseSettingsMetrics.bounces(contentHeight + topMargin + bottomMargin, height)
                            ? Flickable.DragAndOvershootBounds : Flickable.StopAtBounds
            // The bar's height is reserved above the content, so the content starts below it.
            onTopMarginChanged: if (!moving && !dragging) contentY = -topMargin

            Column {
                id: column
                objectName: "content"
                width: flick.width
            }

            ScrollBar.vertical: ScrollBar {
                objectName: "indicator"
                // Beside the content rather than in it, so the fade leaves it alone; it
                // starts below the bar and runs to the bottom edge.
                parent: root
                x: root.width - width
                y: root.barHeight
                height: Math.max(0, root.height - root.barHeight)
                policy: root.indicators
            }
        }
    }

    // The fade: a copy of the content drawn through a gradient mask, the content itself hidden
    // from drawing but still taking the pointer. The software scene graph has no shaders, so
    // there the copy is drawn in bands of stepped opacity instead.
    readonly property bool fades: GraphicsInfo.api !== GraphicsInfo.Software

    Loader {
        objectName: "softwareFade"
        active: !root.fades
        x: area.x
        width: area.width
        height: area.height
        sourceComponent: SoftwareEdgeFade {
            source: area
            barHeight: root.barHeight
            scrolled: flick.contentY
        }
    }

    OpacityMask {
        visible: root.fades
        x: area.x
        width: area.width
        height: area.height
        source: ShaderEffectSource {
            sourceItem: root.fades ? area : null
            hideSource: true
            live: true
        }
        maskSource: Item {
            width: area.width
            height: area.height
            visible: false
            Column {
                anchors.fill: parent
                Rectangle {
                    width: parent.width
                    height: root.barHeight
                    gradient: Gradient {
                        GradientStop { position: 0; color: Qt.rgba(0, 0, 0, HouseSettingsMetrics.edgeOpacity) }
                        GradientStop { position: 1; color: "black" }
                    }
                }
                Rectangle {
                    width: parent.width
                    height: Math.max(0, root.height - root.barHeight - HouseSettingsMetrics.bottomEdge)
                    color: "black"
                }
                Rectangle {
                    width: parent.width
                    height: HouseSettingsMetrics.bottomEdge
                    gradient: Gradient {
                        GradientStop { position: 0; color: "black" }
                        GradientStop { position: 1; color: Qt.rgba(0, 0, 0, HouseSettingsMetrics.edgeOpacity) }
                    }
                }
            }
        }
    }

    SoftEdgeBlur {
        objectName: "topBlur"
        anchors.top: parent.top
        width: parent.width
        height: root.barHeight
        source: area
        edge: Qt.AlignTop
        radius: HouseSettingsMetrics.topBlurRadius
    }

    SoftEdgeBlur {
        objectName: "bottomBlur"
        anchors.bottom: parent.bottom
        width: parent.width
        height: HouseSettingsMetrics.bottomEdge
        source: area
        edge: Qt.AlignBottom
        radius: HouseSettingsMetrics.bottomBlurRadius
    }

    Item {
        id: barSlot
        objectName: "bar"
        width: root.width
        height: childrenRect.height
    }
}
