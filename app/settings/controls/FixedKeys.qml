import QtQuick
import Pellmar.Common

// A read-only key legend: `parts` in order, each { key: "⌘V" } drawn as a quiet key cap or
// { word: "or" } drawn as muted text. Equal parts may repeat; no parts draw nothing.
Row {
    id: root

    property var parts: []

    spacing: 3

    Repeater {
        model: root.parts
        delegate: Loader {
            id: part
            required property var modelData
            required property int index
            anchors.verticalCenter: parent ? parent.verticalCenter : undefined
            sourceComponent: modelData.key !== undefined ? keyPart : wordPart
            objectName: "part" + index

            Component {
                id: keyPart
                KeyCapLabel {
                    muted: true
                    text: part.modelData.key
                }
            }
            Component {
                id: wordPart
                Text {
                    leftPadding: 3
                    rightPadding: 3
                    text: part.modelData.word
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: AppStyle.inkTertiary
                }
            }
        }
    }
}
