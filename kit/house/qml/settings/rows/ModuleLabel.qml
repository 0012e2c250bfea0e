import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// A one-line caption between a page's modules, with an optional note at its trailing end. Its
// paddings take back the spacing of the module stack around it, so it keeps `topSpace` to the module
// above and 7 to the one below in any page.
Item {
    id: root

    property string title
    property string note
    // The distance wanted above the caption (Item's `top` is its anchor line).
    property real topSpace: 14

    readonly property real stackSpacing: HouseSettings.moduleStackSpacing
    readonly property real topPadding: HouseSettingsMetrics.lessSpacing(root.topSpace, root.stackSpacing)
    readonly property real bottomPadding: HouseSettingsMetrics.lessSpacing(7, root.stackSpacing)

    width: parent ? parent.width : implicitWidth
    implicitWidth: caption.implicitWidth + (root.note.length > 0 ? 10 + noteText.implicitWidth : 0) + 20
    // A negative padding pulls the next module closer; the height never goes below nothing.
    implicitHeight: Math.max(0, topPadding + line.height + bottomPadding)

    Item {
        id: line
        objectName: "line"
        x: 10
        y: root.topPadding
        width: Math.max(0, root.width - 20)
        height: caption.implicitHeight

        Text {
            id: caption
            objectName: "title"
            width: Math.min(implicitWidth, Math.max(0, parent.width - (noteText.visible ? noteText.width + 10 : 0)))
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: House.inkSecondary
        }

        Text {
            id: noteText
            objectName: "note"
            visible: root.note.length > 0
            anchors.right: parent.right
            anchors.baseline: caption.baseline
            width: Math.min(implicitWidth, Math.max(0, parent.width - 10 - Math.min(caption.implicitWidth, parent.width / 2)))
            text: root.note
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            font.pixelSize: 12
            color: House.inkSecondary
        }
    }
}
