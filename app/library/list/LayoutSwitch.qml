import QtQuick
import QtQuick.Controls
import Pellmar.House
import Pellmar.Library
import Pellmar.Common

// Shows the library's copies as a list or as a grid: two 36 × 26 segments on a capsule, the
// current one on a raised thumb that moves with the standard spring. Pressing the current
// segment writes nothing.
Item {
    id: root

    required property LibraryListModel listModel

    readonly property var layouts: [
        { layout: "list", symbol: "list.bullet", label: "List view", help: "Show as a list" },
        { layout: "grid", symbol: "square.grid.2x2", label: "Grid view", help: "Show as a grid" }
    ]
    readonly property int current: listModel.layout === "grid" ? 1 : 0

    implicitWidth: 2 * 36 + 4
    implicitHeight: 26 + 4

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: AppStyle.controlFill
    }

    Rectangle {
        id: thumb
        objectName: "thumb"
        x: 2 + 36 * root.current
        y: 2
        width: 36
        height: 26
        radius: 13
        color: AppStyle.segmentSelected
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.06)
        Behavior on x {
            NumberAnimation {
                duration: PellmarMotion.standard.duration
                easing: PellmarMotion.standard.easing
            }
        }
    }

    Row {
        x: 2
        y: 2
        Repeater {
            model: root.layouts
            delegate: AbstractButton {
                id: segment
                required property var modelData
                required property int index
                objectName: modelData.layout + "Segment"
                width: 36
                height: 26
                padding: 0
                focusPolicy: Qt.NoFocus
                hoverEnabled: true
                ToolTip.visible: hovered
                ToolTip.delay: 600
                ToolTip.text: modelData.help
                Accessible.role: Accessible.Button
                Accessible.name: modelData.label
                Accessible.selected: index === root.current
                background: null
                contentItem: Item {
                    LineSymbol {
                        anchors.centerIn: parent
                        name: segment.modelData.symbol
                        size: 13
                        color: segment.index === root.current ? AppStyle.ink : AppStyle.inkSecondary
                    }
                }
                onClicked: root.listModel.chooseLayout(modelData.layout)
            }
        }
    }
}
