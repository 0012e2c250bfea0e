import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The small text under a group; given a `link`, it ends in that link and a full stop, and a
// click on the link runs `action` once and opens nothing.
Item {
    id: root

    property string text
    property string link
    // A function without arguments; none does nothing.
    property var action: null

    Layout.fillWidth: true
    implicitWidth: label.implicitWidth
    implicitHeight: label.implicitHeight

    Text {
        id: label
        objectName: "label"
        width: root.width
        leftPadding: 4
        rightPadding: 4
        topPadding: 7
        text: SettingsMarkup.footnoteText(root.text, root.link, AppStyle.accentText)
        textFormat: Text.RichText
        wrapMode: Text.Wrap
        font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
        lineHeightMode: Text.FixedHeight
        lineHeight: metrics.height + 2
        color: AppStyle.inkTertiary
        linkColor: AppStyle.accentText
        // The address is only a marker; it is never looked at, let alone opened.
        onLinkActivated: {
            if (typeof root.action === "function")
                root.action()
        }

        FontMetrics {
            id: metrics
            font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
        }
        HoverHandler {
            cursorShape: label.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
        }
    }
}
