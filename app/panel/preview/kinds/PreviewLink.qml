import QtQuick
import QtQuick.Layouts
import Pellmar.Panel
import Pellmar.Common

// The preview of a link copy: the site's monogram, the page title and host, the address with
// its tracking parameters struck through, "Strip tracking" when the strip would change the
// address, and a note under the card saying where the title came from. Everything comes from
// the copy; nothing is fetched.
ColumnLayout {
    id: root

    required property PreviewLinkFacts link

    spacing: 12

    PreviewCard {
        objectName: "card"
        Layout.fillWidth: true
        Layout.fillHeight: true
        // What the card holds asks for its room: a host that sizes the preview by its natural
        // height (the library's detail) would otherwise give the card none.
        implicitHeight: cardContent.implicitHeight + 32
        ring: false

        ColumnLayout {
            id: cardContent
            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                spacing: 12

                Rectangle {
                    objectName: "monogram"
                    Layout.alignment: Qt.AlignTop
                    implicitWidth: 44
                    implicitHeight: 44
                    radius: 11
                    color: GlassStyle.primaryText

                    Text {
                        objectName: "monogramLetter"
                        anchors.centerIn: parent
                        text: root.link.monogram
                        textFormat: Text.PlainText
                        font.pixelSize: 20
                        font.weight: Font.DemiBold
                        color: GlassStyle.surface
                    }
                }

                ColumnLayout {
                    Layout.alignment: Qt.AlignTop
                    Layout.fillWidth: true
                    spacing: 3

                    Text {
                        objectName: "title"
                        Layout.fillWidth: true
                        text: root.link.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 3
                        elide: Text.ElideRight
                        font.pixelSize: 15
                        font.weight: Font.DemiBold
                        lineHeightMode: Text.FixedHeight
                        lineHeight: fontMetrics.height + 2
                        color: GlassStyle.primaryText

                        FontMetrics {
                            id: fontMetrics
                            font.pixelSize: 15
                            font.weight: Font.DemiBold
                        }
                    }
                    Text {
                        objectName: "host"
                        Layout.fillWidth: true
                        text: root.link.host
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font: GlassStyle.previewBodyFont
                        color: GlassStyle.tertiaryText
                    }
                }
            }

            Rectangle {
                objectName: "addressBox"
                Layout.fillWidth: true
                implicitHeight: address.shownHeight + 20
                radius: 10
                color: GlassStyle.subtleFill
                clip: true

                TextEdit {
                    id: address
                    objectName: "address"
                    x: 12
                    y: 10
                    width: parent.width - 24
                    // At most five lines show; the rest is cut off by the box.
                    readonly property real shownHeight: lineCount > 5 ? contentHeight * 5 / lineCount : contentHeight
                    readOnly: true
                    selectByMouse: true
                    textFormat: TextEdit.PlainText
                    wrapMode: TextEdit.WrapAtWordBoundaryOrAnywhere
                }
            }

            RowLayout {
                objectName: "trackingRow"
                visible: root.link.trackingCount > 0
                Layout.fillWidth: true
                spacing: 8

                LineSymbol {
                    name: "checkmark.shield"
                    size: 13
                    color: GlassStyle.accentText
                }
                Text {
                    objectName: "trackingText"
                    text: root.link.trackingText
                    textFormat: Text.PlainText
                    font: GlassStyle.previewBodyFont
                    color: GlassStyle.secondaryText
                }
                Item {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 6
                }
                PressFade {
                    objectName: "stripButton"
                    visible: root.link.canStrip
                    implicitHeight: 26
                    implicitWidth: stripLabel.implicitWidth + 20
                    onClicked: root.link.strip()

                    background: Rectangle {
                        radius: height / 2
                        color: GlassStyle.accentFill
                    }
                    contentItem: Item {
                        Text {
                            id: stripLabel
                            anchors.centerIn: parent
                            text: "Strip tracking"
                            textFormat: Text.PlainText
                            font: GlassStyle.pillFont
                            color: GlassStyle.accentText
                        }
                    }
                }
            }

            Item {
                Layout.fillHeight: true
            }
        }
    }

    Text {
        objectName: "note"
        Layout.fillWidth: true
        text: root.link.note
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: GlassStyle.noteFont
        color: GlassStyle.tertiaryText
    }

    // The address is built in C++ with its struck pieces; it is built again for another copy
    // and when the appearance changes its colours.
    readonly property var addressColours: [GlassStyle.primaryText, GlassStyle.tertiaryText]

    function fillAddress() {
        root.link.fillAddress(address.textDocument, GlassStyle.primaryText, GlassStyle.tertiaryText)
    }

    onAddressColoursChanged: fillAddress()
    Connections {
        target: root.link
        function onChanged() { root.fillAddress() }
    }
    Component.onCompleted: fillAddress()
}
