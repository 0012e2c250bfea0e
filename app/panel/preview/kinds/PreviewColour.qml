import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// The preview of a colour copy: a swatch with the copy's notation on it, and the colour in
// HEX, RGB, HSL and OKLCH, each a press away from the pasteboard. The row of the notation the
// copy pastes in reads "Copied as"; a row just copied reads "Copied" for a moment.
ColumnLayout {
    id: root

    required property PreviewColourTone colour
    // Made fresh for each preview, so no mark carries over to another copy.
    required property ColourCopyMark mark

    spacing: 12

    Item {
        objectName: "swatch"
        Layout.fillWidth: true
        implicitHeight: 132

        Rectangle {
            objectName: "swatchFill"
            anchors.fill: parent
            radius: 16
            color: root.colour.swatch
        }
        Rectangle {
            anchors.fill: parent
            radius: 16
            color: "transparent"
            border.width: GlassStyle.hairline
            border.color: Qt.rgba(0, 0, 0, 0.12)
        }

        RowLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            anchors.bottomMargin: 14

            Text {
                id: caption
                objectName: "caption"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignBaseline
                text: root.colour.caption
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.family: GlassStyle.previewCodeFont.family
                font.pixelSize: 24
                font.weight: Font.DemiBold
                color: root.colour.captionColour
            }
            Text {
                objectName: "pastesAs"
                Layout.alignment: Qt.AlignBaseline
                text: root.colour.pastesAs
                textFormat: Text.PlainText
                font: GlassStyle.pillFont
                color: root.colour.captionColour
                opacity: 0.92
            }
        }
    }

    Rectangle {
        objectName: "notations"
        visible: root.colour.hasColour
        Layout.fillWidth: true
        implicitHeight: rows.implicitHeight
        radius: 14
        color: GlassStyle.cardFill
        border.width: GlassStyle.hairline
        border.color: GlassStyle.separator

        Column {
            id: rows
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.leftMargin: 14
            anchors.rightMargin: 6

            Repeater {
                model: root.colour.notations

                delegate: Column {
                    id: entry

                    required property var modelData
                    required property int index

                    readonly property string format: modelData.format
                    readonly property string markText: root.mark.copied === format ? "Copied"
                                                       : format === root.colour.pasteFormat ? "Copied as" : ""

                    objectName: "notation_" + format
                    width: rows.width

                    onMarkTextChanged: if (markText !== "") markBox.shownText = markText
                    Component.onCompleted: markBox.shownText = markText

                    Rectangle {
                        visible: entry.index > 0
                        width: parent.width
                        height: GlassStyle.hairline
                        color: GlassStyle.separator
                    }

                    RowLayout {
                        width: parent.width
                        height: 37
                        spacing: 10

                        Text {
                            objectName: "label"
                            Layout.preferredWidth: 54
                            text: entry.modelData.title
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            font.letterSpacing: 0.25
                            color: GlassStyle.tertiaryText
                        }
                        TextInput {
                            objectName: "value"
                            Layout.fillWidth: true
                            clip: true
                            readOnly: true
                            selectByMouse: true
                            text: entry.modelData.value
                            font.family: GlassStyle.previewCodeFont.family
                            font.pixelSize: 13
                            color: GlassStyle.primaryText
                        }
                        Rectangle {
                            id: markBox
                            objectName: "mark"
                            // The last mark shown stays while it fades out.
                            property string shownText: ""
                            visible: opacity > 0
                            opacity: entry.markText !== "" ? 1 : 0
                            implicitWidth: markLabel.implicitWidth + 14
                            implicitHeight: markLabel.implicitHeight + 4
                            radius: 8
                            color: GlassStyle.accentFill

                            Behavior on opacity {
                                NumberAnimation {
                                    duration: PellmarMotion.quick.duration
                                    easing: PellmarMotion.quick.easing
                                }
                            }

                            Text {
                                id: markLabel
                                objectName: "markText"
                                anchors.centerIn: parent
                                text: parent.shownText
                                textFormat: Text.PlainText
                                font.pixelSize: 11
                                font.weight: Font.DemiBold
                                color: GlassStyle.accentText
                            }
                        }
                        PressFade {
                            objectName: "copyButton"
                            implicitWidth: 30
                            implicitHeight: 30
                            hoverEnabled: true
                            Accessible.name: "Copy " + entry.modelData.title
                            toolTip: "Copy " + entry.modelData.title
                            // Only the circle inside the frame takes presses.
                            containmentMask: QtObject {
                                function contains(point: point): bool {
                                    return Math.hypot(point.x - 15, point.y - 15) <= 15
                                }
                            }
                            onClicked: root.mark.press(entry.format, entry.modelData.value)

                            contentItem: Item {
                                LineSymbol {
                                    anchors.centerIn: parent
                                    name: "doc.on.doc"
                                    size: 13
                                    color: GlassStyle.secondaryText
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    // Extra height stays below the list instead of spreading the two apart.
    Item {
        Layout.fillHeight: true
    }
}
