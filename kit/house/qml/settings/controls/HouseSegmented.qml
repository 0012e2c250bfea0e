import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The settings kit's segmented control: equal segments of `options` ([{ value, title, symbol }])
// on a raised module, an accent pill sliding under the segment whose value is the `selection`
// (under the first, with none drawn selected, when no option has it). A click sets `selection`.
// `hoverChange` tells the value of the segment under the pointer, undefined when it leaves; a
// neighbour entered before the last segment's leave stays hovered.
Item {
    id: root

    property var selection
    property var options: []
    property real segmentHeight: 34

    readonly property int count: (options || []).length
    readonly property int selectedIndex: {
        const list = root.options || []
        for (let i = 0; i < list.length; ++i) {
            if (list[i] && list[i].value === root.selection)
                return i
        }
        return -1
    }
    property int hoveredIndex: -1
    readonly property real pillRadius: segmentHeight * 0.44
    readonly property real rowWidth: Math.max(0, width - 8)
    readonly property real segmentWidth: HouseSettingsControls.segmentWidth(count, rowWidth)

    signal hoverChange(var value)

    function pointerEntered(index) {
        root.hoveredIndex = HouseSettingsControls.segmentEntered(root.hoveredIndex, index)
    }
    function pointerLeft(index) {
        root.hoveredIndex = HouseSettingsControls.segmentLeft(root.hoveredIndex, index)
    }

    onHoveredIndexChanged: root.hoverChange(hoveredIndex >= 0 && hoveredIndex < count ? options[hoveredIndex].value : undefined)

    implicitWidth: 300
    implicitHeight: segmentHeight + 8
    height: implicitHeight

    HouseModule {
        objectName: "surface"
        anchors.fill: parent
        radius: root.pillRadius + 4
        hovering: false
        lifted: true
    }

    Item {
        id: row
        objectName: "row"
        x: 4
        y: 4
        width: root.rowWidth
        height: root.segmentHeight

        Rectangle {
            objectName: "pill"
            x: HouseSettingsControls.segmentPillX(root.count, root.selectedIndex, row.width)
            width: root.segmentWidth
            height: row.height
            radius: root.pillRadius
            color: House.accent

            Behavior on x {
                NumberAnimation { duration: PellmarMotion.standard.duration; easing: PellmarMotion.standard.easing }
            }
        }

        Repeater {
            model: root.options || []

            delegate: Item {
                id: segment
                required property var modelData
                required property int index
                readonly property bool isSelected: index === root.selectedIndex
                readonly property bool hasSymbol: modelData && typeof modelData.symbol === "string" && modelData.symbol.length > 0

                objectName: "segment" + index
                x: (root.segmentWidth + HouseSettingsControls.segmentSpacing) * index
                width: root.segmentWidth
                height: row.height

                Accessible.role: Accessible.Button
                Accessible.name: modelData ? String(modelData.title ?? "") : ""
                Accessible.selectable: true
                Accessible.selected: isSelected
                Accessible.onPressAction: root.selection = modelData.value

                Rectangle {
                    objectName: "hoverFill"
                    anchors.fill: parent
                    radius: root.pillRadius
                    color: root.hoveredIndex === segment.index && !segment.isSelected ? House.hoverFill : "transparent"
                    Behavior on color {
                        ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
                    }
                }

                Row {
                    anchors.centerIn: parent
                    width: Math.min(implicitWidth, segment.width)
                    spacing: segment.hasSymbol ? 6 : 0

                    HouseSymbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: segment.hasSymbol ? segment.modelData.symbol : ""
                        size: 13
                        color: segmentTitle.color
                    }

                    Text {
                        id: segmentTitle
                        objectName: "title"
                        anchors.verticalCenter: parent.verticalCenter
                        width: Math.min(implicitWidth, Math.max(0, segment.width - parent.spacing
                                                                   - (segment.hasSymbol ? 13 : 0)))
                        text: segment.modelData ? String(segment.modelData.title ?? "") : ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        font.pixelSize: 13
                        font.weight: segment.isSelected ? Font.DemiBold : Font.Medium
                        color: segment.isSelected ? "white" : House.ink
                    }
                }

                HoverHandler {
                    onHoveredChanged: hovered ? root.pointerEntered(segment.index) : root.pointerLeft(segment.index)
                }

                TapHandler {
                    gesturePolicy: TapHandler.ReleaseWithinBounds
                    onTapped: root.selection = segment.modelData.value
                }
            }
        }
    }
}
