import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// The paste stack beside the list: the stacked copies in paste order, reordered by dragging
// their handles and taken out one by one; how they paste; what the next paste does; "Clear
// Stack" and the paste button. The view keeps only the drag in progress; the stack, the mode
// and the running sequence live in the panel model, read through PanelStackModel.
Item {
    id: root
    objectName: "stackPreview"

    // The VaviPanelModel.
    required property QtObject model
    // The VaviEngine; the stack model reads it through the panel model.
    property QtObject engine
    // Carries out a VaviPanelModel effect.
    property var perform: function(effect) {}
    readonly property alias stack: stack

    // The row being dragged by its handle, and how far.
    property string dragging: ""
    property real dragOffset: 0

    PanelStackModel {
        id: stack
        panelModel: root.model
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            spacing: 8
            KindBadge {
                title: "Paste stack"
                symbol: "square.stack"
                tinted: true
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Text {
                objectName: "addHint"
                text: KeyCaption.text("⌘-click or ⇧↓ to add")
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.maximumWidth: implicitWidth
                Layout.fillWidth: true
                font.pixelSize: 13
                color: GlassStyle.tertiaryText
            }
        }

        Rectangle {
            objectName: "well"
            Layout.fillWidth: true
            Layout.preferredHeight: stack.listHeight
            radius: 14
            antialiasing: true
            color: GlassStyle.cardFill
            border.width: GlassStyle.hairline
            border.color: GlassStyle.separator

            ListView {
                id: list
                objectName: "list"
                anchors.fill: parent
                topMargin: 4
                bottomMargin: 4
                clip: true
                interactive: stack.scrolls
                boundsBehavior: Flickable.StopAtBounds
                model: stack.rows
                ScrollBar.vertical: ScrollBar { policy: stack.scrolls ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

                delegate: Item {
                    id: entry

                    required property int index
                    required property var modelData
                    readonly property bool dragged: root.dragging === modelData.id

                    width: ListView.view.width
                    height: 46
                    z: dragged ? 1 : 0

                    Rectangle {
                        objectName: "separator"
                        visible: entry.index > 0
                        x: 12
                        width: parent.width - 24
                        height: GlassStyle.hairline
                        color: GlassStyle.separator
                    }

                    Item {
                        objectName: "row"
                        x: 6
                        y: entry.dragged ? root.dragOffset : 0
                        width: parent.width - 12
                        height: 46

                        // The lifted row's shadow: black at 0.12, 2 down.
                        Rectangle {
                            anchors.fill: parent
                            anchors.topMargin: 2
                            anchors.bottomMargin: -2
                            visible: entry.dragged
                            radius: 10
                            antialiasing: true
                            color: Qt.rgba(0, 0, 0, 0.12)
                        }
                        Rectangle {
                            objectName: "dragBackground"
                            anchors.fill: parent
                            visible: entry.dragged
                            radius: 10
                            antialiasing: true
                            color: GlassStyle.cardFill
                        }

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 6
                            anchors.rightMargin: 6
                            spacing: 10

                            Item {
                                objectName: "handle"
                                Layout.preferredWidth: 16
                                Layout.preferredHeight: 46
                                LineSymbol {
                                    anchors.centerIn: parent
                                    name: "line.3.horizontal"
                                    size: 12
                                    color: GlassStyle.gripFill
                                }
                                MouseArea {
                                    objectName: "handleArea"
                                    anchors.fill: parent
                                    cursorShape: Qt.OpenHandCursor
                                    preventStealing: true
                                    property real startY: 0
                                    property bool moved: false
                                    onPressed: mouse => {
                                        startY = mapToItem(root, mouse.x, mouse.y).y
                                        moved = false
                                    }
                                    onPositionChanged: mouse => {
                                        const dy = mapToItem(root, mouse.x, mouse.y).y - startY
                                        if (!moved && Math.abs(dy) < 2)
                                            return
                                        moved = true
                                        root.dragging = entry.modelData.id
                                        root.dragOffset = dy
                                    }
                                    onReleased: mouse => {
                                        if (!moved)
                                            return
                                        const dy = mapToItem(root, mouse.x, mouse.y).y - startY
                                        const row = entry.index
                                        root.dragging = ""
                                        root.dragOffset = 0
                                        stack.drop(row, dy)
                                    }
                                    onCanceled: {
                                        root.dragging = ""
                                        root.dragOffset = 0
                                    }
                                }
                            }

                            Rectangle {
                                objectName: "number"
                                Layout.preferredWidth: 22
                                Layout.preferredHeight: 22
                                radius: 11
                                color: GlassStyle.accent
                                Text {
                                    anchors.centerIn: parent
                                    text: String(entry.modelData.number)
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    font.bold: true
                                    color: GlassStyle.selectedText
                                }
                            }

                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 1
                                Text {
                                    objectName: "title"
                                    Layout.fillWidth: true
                                    text: entry.modelData.title
                                    textFormat: Text.PlainText
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    font: GlassStyle.rowTitleFont
                                    color: GlassStyle.primaryText
                                }
                                Text {
                                    objectName: "caption"
                                    Layout.fillWidth: true
                                    text: entry.modelData.caption
                                    textFormat: Text.PlainText
                                    maximumLineCount: 1
                                    elide: Text.ElideRight
                                    font: GlassStyle.rowDetailFont
                                    color: GlassStyle.tertiaryText
                                }
                            }

                            PressFade {
                                objectName: "remove"
                                Layout.preferredWidth: 26
                                Layout.preferredHeight: 26
                                toolTip: "Take it out of the stack"
                                toolTipDelay: 0
                                hoverEnabled: true
                                Accessible.name: "Take " + entry.modelData.title + " out of the stack"
                                contentItem: Item {
                                    LineSymbol {
                                        anchors.centerIn: parent
                                        name: "xmark"
                                        size: 10
                                        color: GlassStyle.tertiaryText
                                    }
                                }
                                onClicked: stack.remove(entry.modelData.id)
                            }
                        }
                    }
                }
            }
        }

        Text {
            text: "Paste them"
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: GlassStyle.secondaryText
        }

        PanelSegments {
            objectName: "modes"
            Layout.fillWidth: true
            options: stack.modes
            title: function(option) { return stack.modeTitles[stack.modes.indexOf(option)] }
            selection: stack.stackMode
            // A click writes `selection`; the mode is stored and the binding put back, so a
            // change made elsewhere still shows.
            onSelectionChanged: {
                if (selection === stack.stackMode)
                    return
                stack.stackMode = selection
                selection = Qt.binding(() => stack.stackMode)
            }
        }

        Text {
            objectName: "explanation"
            Layout.fillWidth: true
            text: stack.explanation
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(explanationMetrics.height) + 2
            font.pixelSize: 12
            FontMetrics {
                id: explanationMetrics
                font.pixelSize: 12
            }
            color: GlassStyle.tertiaryText
        }

        Item { Layout.fillHeight: true }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            spacing: 8
            PanelButton {
                objectName: "clear"
                title: "Clear Stack"
                onClicked: stack.clear()
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 6 }
            PanelButton {
                objectName: "paste"
                title: stack.pasteTitle
                key: "↩"
                primary: true
                // Pasting empties the stack and so closes this view: the handler is read first.
                onClicked: {
                    const perform = root.perform
                    perform(stack.paste())
                }
            }
        }
    }
}
