import QtQuick
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Panel

// One copy in the panel's result list: its picture, its title over its detail line, and at
// the end its place in the paste stack, a copy button while hovered, or its Ctrl+number. What
// it draws where is worked out by PanelListModel; this view only lays it out and binds.
Item {
    id: root

    required property PanelPictures pictures
    required property var picture
    required property string title
    required property string detail
    required property bool sensitive
    required property string appID
    required property bool showsGlyph
    required property string titleFont
    required property bool onAccent
    required property var stackNumber
    required property var number
    required property string trailing
    required property string background
    required property var marks

    signal copyClicked()

    readonly property color titleColour: onAccent ? PanelStyle.selectedText : PanelStyle.primaryText
    readonly property color secondaryColour: onAccent ? PanelStyle.selectedSecondaryText : PanelStyle.tertiaryText
    readonly property color markColour: onAccent ? Qt.rgba(1, 1, 1, 0.28) : PanelStyle.matchHighlight

    implicitHeight: 46

    // The trailing element as drawn. It follows `trailing` through the handler below, so that
    // the swaps the pointer brings (the copy button in place of the Ctrl+number, and back)
    // are known to be such before the elements' opacities change: only those fade. A row
    // that shows another copy or another number changes at once.
    property string shownTrailing: "none"
    property bool hoverSwap: false
    onTrailingChanged: {
        hoverSwap = (trailing === "copyButton") !== (shownTrailing === "copyButton")
        shownTrailing = trailing
    }
    Component.onCompleted: {
        hoverSwap = false
        shownTrailing = trailing
    }

    // The font with `spacing` points between letters.
    function tracked(base, spacing) {
        const made = Qt.font({ family: base.family, weight: base.weight, letterSpacing: spacing })
        if (base.pixelSize > 0)
            made.pixelSize = base.pixelSize
        else
            made.pointSize = base.pointSize
        return made
    }

    Rectangle {
        objectName: "background"
        anchors.fill: parent
        radius: 12
        antialiasing: true
        visible: root.background !== "none"
        color: root.background === "stacked" ? PanelStyle.accentFill
               : root.background === "accent" ? PanelStyle.accent
               : root.background === "control" ? PanelStyle.controlFill : "transparent"
        border.width: root.background === "stacked" ? 1 : 0
        border.color: Qt.rgba(PanelStyle.accent.r, PanelStyle.accent.g, PanelStyle.accent.b, 0.28)
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 10

        RowThumb {
            objectName: "thumb"
            pictures: root.pictures
            item: root.picture
            selected: root.onAccent
            size: 30
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            spacing: 2

            Row {
                objectName: "sensitiveTitle"
                visible: root.sensitive
                spacing: 4
                Layout.fillWidth: true
                clip: true
                Text {
                    text: root.title
                    textFormat: Text.PlainText
                    font: PanelStyle.rowTitleFont
                    color: root.titleColour
                    maximumLineCount: 1
                }
                Text {
                    text: "••••••"
                    textFormat: Text.PlainText
                    font: root.tracked(PanelStyle.rowTitleFont, 2)
                    color: root.secondaryColour
                }
            }
            MarkedText {
                objectName: "title"
                visible: !root.sensitive
                Layout.fillWidth: true
                text: root.sensitive ? "" : root.title
                marks: root.marks
                markColor: root.markColour
                color: root.titleColour
                font: root.titleFont === "code" ? PanelStyle.rowCodeFont
                      : root.titleFont === "colour" ? Qt.font({ family: PanelStyle.rowCodeFont.family,
                                                                 pixelSize: 13, weight: Font.Medium })
                      : PanelStyle.rowTitleFont
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 5
                AppGlyph {
                    objectName: "glyph"
                    pictures: root.pictures
                    bundleID: root.showsGlyph ? root.appID : ""
                    size: 13
                }
                MarkedText {
                    objectName: "detail"
                    Layout.fillWidth: true
                    text: root.detail
                    marks: root.marks
                    markColor: root.markColour
                    color: root.secondaryColour
                    font: PanelStyle.rowDetailFont
                }
            }
        }

        Item {
            objectName: "trailing"
            Layout.preferredWidth: trailingLoader.implicitWidth
            Layout.preferredHeight: 26
            visible: root.shownTrailing !== "none" || copyButton.visible || shortcut.visible

            Rectangle {
                objectName: "stackNumber"
                visible: root.shownTrailing === "stackNumber"
                anchors.centerIn: parent
                width: 22
                height: 22
                radius: 11
                color: PanelStyle.accent
                Text {
                    anchors.centerIn: parent
                    text: root.stackNumber === undefined ? "" : String(root.stackNumber)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.bold: true
                    color: PanelStyle.selectedText
                }
            }
            RowCopyButton {
                id: copyButton
                objectName: "copyButton"
                readonly property bool shown: root.shownTrailing === "copyButton"
                // Shown at once; kept while it fades out, taking no clicks.
                visible: shown || opacity > 0
                enabled: shown
                opacity: shown ? 1 : 0
                Behavior on opacity {
                    enabled: root.hoverSwap
                    NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
                }
                anchors.centerIn: parent
                onAccent: root.onAccent
                onClicked: root.copyClicked()
            }
            Text {
                id: shortcut
                objectName: "shortcut"
                readonly property bool shown: root.shownTrailing === "shortcut"
                visible: shown || opacity > 0
                opacity: shown ? 1 : 0
                Behavior on opacity {
                    enabled: root.hoverSwap
                    NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
                }
                anchors.centerIn: parent
                text: root.number === undefined ? "" : KeyCaption.text("⌘" + root.number)
                textFormat: Text.PlainText
                font: PanelStyle.rowShortcutFont
                color: root.secondaryColour
            }
            // The width of what is shown.
            QtObject {
                id: trailingLoader
                readonly property real implicitWidth: root.shownTrailing === "stackNumber" ? 22
                    : root.shownTrailing === "copyButton" ? 26
                    : root.shownTrailing === "shortcut" ? shortcut.implicitWidth : 0
            }
        }
    }
}
