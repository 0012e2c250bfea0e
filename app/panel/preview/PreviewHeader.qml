import QtQuick
import QtQuick.Layouts
import Pellmar.Panel

// One line over a previewed copy: its kind, then its code language or its source application,
// and when it was copied. Everything it says comes worked out from `item`.
RowLayout {
    id: root

    // The copy; the header is empty without one.
    required property PreviewCopy item
    // Draw the application's icon before its name.
    required property bool showsAppIcon
    // For the application icons.
    required property PreviewMaker previews

    readonly property bool hasItem: item !== null
    readonly property bool showsApp: hasItem && !item.showsLanguage && item.appName !== ""

    implicitHeight: 22
    spacing: 8

    KindBadge {
        objectName: "kindBadge"
        Layout.alignment: Qt.AlignVCenter
        title: root.hasItem ? root.item.kindTitle : ""
        symbol: root.hasItem ? root.item.kindSymbol : ""
        tinted: false
    }

    Rectangle {
        objectName: "languagePill"
        visible: root.hasItem && root.item.showsLanguage
        Layout.alignment: Qt.AlignVCenter
        implicitHeight: 22
        implicitWidth: languageText.implicitWidth + 16
        radius: height / 2
        color: PanelStyle.cautionFill

        Text {
            id: languageText
            objectName: "languageText"
            anchors.centerIn: parent
            text: root.hasItem ? root.item.language : ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: PanelStyle.pillFont
            color: PanelStyle.cautionText
        }
    }

    AppGlyph {
        objectName: "appGlyph"
        visible: root.showsApp && root.showsAppIcon && hasIcon
        Layout.alignment: Qt.AlignVCenter
        pictures: root.previews ? root.previews.pictures : null
        bundleID: root.hasItem ? root.item.appID : ""
        size: 13
    }

    Text {
        objectName: "appName"
        visible: root.showsApp
        Layout.alignment: Qt.AlignVCenter
        // Gives way to the time when the line is short; never wider than its name.
        Layout.fillWidth: true
        Layout.minimumWidth: 0
        Layout.maximumWidth: implicitWidth
        text: root.hasItem ? root.item.appName : ""
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: PanelStyle.previewBodyFont
        color: PanelStyle.tertiaryText
    }

    Item {
        Layout.fillWidth: true
        Layout.minimumWidth: 8
    }

    Text {
        objectName: "time"
        Layout.alignment: Qt.AlignVCenter
        text: root.hasItem ? root.item.timeText : ""
        textFormat: Text.PlainText
        maximumLineCount: 1
        font: PanelStyle.previewBodyFont
        color: PanelStyle.tertiaryText
    }
}
