import QtQuick
import Pellmar.Panel
import Pellmar.Common

// One line over a previewed copy: its kind, then its code language or its source application,
// and when it was copied. Everything it says comes worked out from `item`. The parts are placed
// from their own widths, known as soon as their texts are set, rather than by a layout that
// may place them on a width a later pass corrects: the badge, the language and the time keep
// their widths and only the application's name gives way, eliding.
Item {
    id: root

    // The copy; the header is empty without one.
    required property PreviewCopy item
    // Draw the application's icon before its name.
    required property bool showsAppIcon
    // For the application icons.
    required property PreviewMaker previews

    readonly property bool hasItem: item !== null
    readonly property bool showsApp: hasItem && !item.showsLanguage && item.appName !== ""
    readonly property real gap: 8

    readonly property real languageX: badge.implicitWidth + gap
    readonly property real glyphX: languageX + (languagePill.visible ? languagePill.implicitWidth + gap : 0)
    readonly property real nameX: glyphX + (glyph.visible ? glyph.implicitWidth + gap : 0)

    implicitHeight: 22

    KindBadge {
        id: badge
        objectName: "kindBadge"
        anchors.verticalCenter: parent.verticalCenter
        width: implicitWidth
        title: root.hasItem ? root.item.kindTitle : ""
        symbol: root.hasItem ? root.item.kindSymbol : ""
        tinted: false
    }

    Rectangle {
        id: languagePill
        objectName: "languagePill"
        visible: root.hasItem && root.item.showsLanguage
        x: root.languageX
        anchors.verticalCenter: parent.verticalCenter
        implicitHeight: 22
        implicitWidth: languageText.implicitWidth + 16
        width: implicitWidth
        height: implicitHeight
        radius: height / 2
        color: GlassStyle.cautionFill

        Text {
            id: languageText
            objectName: "languageText"
            anchors.centerIn: parent
            text: root.hasItem ? root.item.language : ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: GlassStyle.pillFont
            color: GlassStyle.cautionText
        }
    }

    AppGlyph {
        id: glyph
        objectName: "appGlyph"
        visible: root.showsApp && root.showsAppIcon && hasIcon
        x: root.glyphX
        anchors.verticalCenter: parent.verticalCenter
        pictures: root.previews ? root.previews.pictures : null
        bundleID: root.hasItem ? root.item.appID : ""
        size: 13
    }

    Text {
        objectName: "appName"
        visible: root.showsApp
        x: root.nameX
        anchors.verticalCenter: parent.verticalCenter
        // Gives way to the time when the line is short; never wider than its name.
        width: Math.max(0, Math.min(implicitWidth, time.x - root.gap - x))
        text: root.hasItem ? root.item.appName : ""
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        font: GlassStyle.previewBodyFont
        color: GlassStyle.tertiaryText
    }

    Text {
        id: time
        objectName: "time"
        x: root.width - implicitWidth
        anchors.verticalCenter: parent.verticalCenter
        text: root.hasItem ? root.item.timeText : ""
        textFormat: Text.PlainText
        maximumLineCount: 1
        font: GlassStyle.previewBodyFont
        color: GlassStyle.tertiaryText
    }
}
