import QtQuick
import QtQuick.Shapes
import Pellmar.House
import Pellmar.Common

// The greeting's picture, 420 × 200 with corners of 16: the panel open over a desktop, its
// search field (with `hint` at its end) over a list of three recent copies, of which the one at
// `highlight` is lit. It is drawn in fixed light colours whatever the appearance, and read out
// as one element.
Item {
    id: root

    property string hint
    property int highlight: 0

    readonly property color ink: Qt.rgba(29 / 255, 29 / 255, 31 / 255, 1)
    readonly property color inkSecondary: Qt.rgba(72 / 255, 72 / 255, 77 / 255, 1)
    readonly property color inkTertiary: Qt.rgba(99 / 255, 99 / 255, 104 / 255, 1)

    implicitWidth: 420
    implicitHeight: 200
    Accessible.role: Accessible.Graphic
    Accessible.name: qsTr("The Pellmar Clipboard panel opening over the desktop with three recent copies")

    // The desktop: three gradients filling the rounded outline.
    Repeater {
        model: 3

        Shape {
            required property int index

            objectName: index === 0 ? "desktop" : ""
            anchors.fill: parent

            ShapePath {
                strokeWidth: -1
                fillGradient: index === 0 ? base : index === 1 ? warm : cool
                PathSvg {
                    path: "M16,0 H404 A16,16 0 0 1 420,16 V184 A16,16 0 0 1 404,200 H16 "
                          + "A16,16 0 0 1 0,184 V16 A16,16 0 0 1 16,0 Z"
                }
            }
        }
    }
    LinearGradient {
        id: base
        x1: 0; y1: 0; x2: 420; y2: 200
        GradientStop { position: 0; color: Qt.rgba(214 / 255, 226 / 255, 246 / 255, 1) }
        GradientStop { position: 1; color: Qt.rgba(235 / 255, 227 / 255, 244 / 255, 1) }
    }
    RadialGradient {
        id: warm
        centerX: 0; centerY: 200; centerRadius: 260; focalX: 0; focalY: 200
        GradientStop { position: 0; color: Qt.rgba(246 / 255, 196 / 255, 177 / 255, 1) }
        GradientStop { position: 1; color: Qt.rgba(246 / 255, 196 / 255, 177 / 255, 0) }
    }
    RadialGradient {
        id: cool
        centerX: 420; centerY: 0; centerRadius: 260; focalX: 420; focalY: 0
        GradientStop { position: 0; color: Qt.rgba(195 / 255, 186 / 255, 243 / 255, 1) }
        GradientStop { position: 1; color: Qt.rgba(195 / 255, 186 / 255, 243 / 255, 0) }
    }

    // The soft shadows of the list and the field, their blur laid down as a few widening rings.
    Repeater {
        model: [
            { x: 60, y: 66, w: 300, h: 112, r: 14, alpha: 0.16, blur: 12, drop: 10 },
            { x: 60, y: 30, w: 300, h: 30, r: 15, alpha: 0.14, blur: 10, drop: 8 }
        ]

        Item {
            id: shadow

            required property var modelData

            Repeater {
                model: 4

                Rectangle {
                    required property int index
                    readonly property var panel: shadow.modelData
                    readonly property real grow: (index + 1) * panel.blur / 8

                    x: panel.x - grow
                    y: panel.y + panel.drop - grow
                    width: panel.w + 2 * grow
                    height: panel.h + 2 * grow
                    radius: panel.r + grow
                    color: Qt.rgba(30 / 255, 30 / 255, 70 / 255, panel.alpha / 4)
                }
            }
        }
    }

    // The field and the list, each with a rim half a point inside its edge.
    Rectangle {
        x: 60
        y: 66
        width: 300
        height: 112
        radius: 14
        color: Qt.rgba(1, 1, 1, 0.72)
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.06)
    }
    Rectangle {
        x: 60
        y: 30
        width: 300
        height: 30
        radius: 15
        color: Qt.rgba(1, 1, 1, 0.75)
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.06)
    }

    Row {
        objectName: "field"
        x: 72
        width: 276
        y: 30
        height: 30
        spacing: 7

        LineSymbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 11
            color: root.inkTertiary
        }
        Text {
            id: placeholder
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Search your clipboard")
            color: root.inkTertiary
            font.pixelSize: 12
            Accessible.ignored: true
        }
        Item {
            width: Math.max(0, 276 - 11 - placeholder.width - hint.width - 3 * 7)
            height: 1
        }
        Text {
            id: hint
            objectName: "hint"
            anchors.verticalCenter: parent.verticalCenter
            text: root.hint
            textFormat: Text.PlainText
            color: root.inkSecondary
            font.pixelSize: 11
            font.weight: Font.DemiBold
            Accessible.ignored: true
        }
    }

    Column {
        objectName: "list"
        x: 66
        y: 72
        width: 288
        spacing: 3

        Repeater {
            model: [
                { title: "Weekly sync — agenda" },
                { title: "#5E5CE6", swatch: "#5E5CE6" },
                { title: "Screenshot 9.24.18", gradient: true }
            ]

            Item {
                id: row

                required property var modelData
                required property int index
                readonly property bool selected: root.highlight === index
                readonly property color foreground: selected ? "white" : root.ink

                objectName: "row" + index
                width: parent.width
                height: 30

                // The highlight fades through an animation of the row's own rather than a
                // Behavior, so leaving the step mid-fade takes the animation with the row.
                onSelectedChanged: {
                    fade.to = row.selected ? 1 : 0
                    fade.restart()
                }
                Component.onCompleted: selection.opacity = row.selected ? 1 : 0
                Component.onDestruction: fade.stop()

                NumberAnimation {
                    id: fade
                    target: selection
                    property: "opacity"
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }

                Rectangle {
                    id: selection
                    objectName: "selection"
                    anchors.fill: parent
                    radius: 8
                    color: "#0A6CF0"
                    opacity: 0
                }

                Row {
                    x: 8
                    width: parent.width - 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    // The notes application of the other platform is never here, so the first
                    // copy shows the plain text tile.
                    Rectangle {
                        objectName: "tile"
                        visible: row.index === 0
                        width: 18
                        height: 18
                        radius: 5
                        color: row.selected ? Qt.rgba(1, 1, 1, 0.25) : "white"

                        LineSymbol {
                            anchors.centerIn: parent
                            name: "text.alignleft"
                            size: 9
                            color: row.selected ? "white" : root.inkSecondary
                        }
                    }
                    Rectangle {
                        visible: row.modelData.swatch !== undefined
                        width: 18
                        height: 18
                        radius: 5
                        color: row.modelData.swatch ?? "transparent"
                    }
                    Shape {
                        visible: row.modelData.gradient === true
                        width: 18
                        height: 18

                        ShapePath {
                            strokeWidth: -1
                            fillGradient: LinearGradient {
                                x1: 0; y1: 0; x2: 18; y2: 18
                                GradientStop { position: 0; color: Qt.rgba(188 / 255, 211 / 255, 247 / 255, 1) }
                                GradientStop { position: 1; color: Qt.rgba(246 / 255, 211 / 255, 198 / 255, 1) }
                            }
                            PathSvg {
                                path: "M5,0 H13 A5,5 0 0 1 18,5 V13 A5,5 0 0 1 13,18 H5 A5,5 0 0 1 0,13 V5 A5,5 0 0 1 5,0 Z"
                            }
                        }
                    }
                    Text {
                        id: title
                        anchors.verticalCenter: parent.verticalCenter
                        width: parent.width - 18 - shortcut.width - 2 * 8
                        text: row.modelData.title
                        textFormat: Text.PlainText
                        color: row.foreground
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        Accessible.ignored: true
                    }
                    Text {
                        id: shortcut
                        anchors.verticalCenter: parent.verticalCenter
                        text: KeyCaption.text("⌘" + (row.index + 1))
                        color: row.foreground
                        opacity: 0.7
                        font.pixelSize: 11
                        Accessible.ignored: true
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "edge"
        anchors.fill: parent
        radius: 16
        color: "transparent"
        border.width: 0.5
        border.color: Qt.rgba(0, 0, 0, 0.08)
    }
}
