import QtQuick
import QtQuick.Layouts
import Pellmar.Panel
import Pellmar.Common

// The preview of a file copy: a row for each of its first six paths (icon, name, what the file
// is, the folder it is in) and, when it holds more, how many are not listed. A row shows its
// name and folder at once and its description once the file has been looked at.
PreviewCard {
    id: root

    required property FileFacts facts
    required property ViewPictures pictures

    ring: false
    // What the card holds asks for its room: a host that sizes the preview by its natural
    // height (the library's detail) would otherwise give the card none.
    implicitHeight: cardContent.implicitHeight + 32

    ColumnLayout {
        id: cardContent
        anchors.fill: parent
        anchors.margins: 16
        spacing: 14

        // The rows sit in a Column the layout sees as one item: a Repeater straight in a layout
        // whose model changes while it is arranged leaves Qt 6.4's layout with a destroyed item.
        Column {
            id: rows
            Layout.fillWidth: true
            spacing: 14

            Repeater {
                model: root.facts

                delegate: RowLayout {
                    id: row

                    required property int index
                    required property string path
                    required property string name
                    required property string description
                    required property string folder

                    objectName: "file_" + index
                    width: rows.width
                    spacing: 12

                    Image {
                        objectName: "icon"
                        Layout.preferredWidth: 44
                        Layout.preferredHeight: 44
                        Layout.alignment: Qt.AlignTop
                        source: root.pictures ? root.pictures.fileIconSource(row.path) + "#" + root.pictures.fileIconRevision
                                              : ""
                        sourceSize: Qt.size(88, 88)
                        fillMode: Image.Stretch
                        smooth: true
                        mipmap: true
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        Layout.alignment: Qt.AlignTop
                        spacing: 3

                        Text {
                            objectName: "name"
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideMiddle
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: GlassStyle.primaryText
                        }
                        Text {
                            objectName: "description"
                            Layout.fillWidth: true
                            text: row.description
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: GlassStyle.tertiaryText
                        }
                        Text {
                            objectName: "folder"
                            Layout.fillWidth: true
                            text: row.folder
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideMiddle
                            font.family: GlassStyle.previewCodeFont.family
                            font.pixelSize: 12 // 11.5, rounded up as the panel's half sizes are
                            color: GlassStyle.tertiaryText
                        }
                    }
                }
            }
        }

        Text {
            objectName: "more"
            visible: root.facts.hiddenCount > 0
            text: root.facts.moreText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: GlassStyle.tertiaryText
        }

        // Keeps the rows at the top of the card.
        Item {
            Layout.fillHeight: true
        }
    }
}
