import QtQuick
import Pellmar.Library
import Pellmar.Common

// The list bar's title over its subtitle, one line each.
Column {
    id: root

    property string title
    property string subtitle

    spacing: 0

    Text {
        objectName: "title"
        width: Math.min(implicitWidth, root.width)
        text: root.title
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        font: AppStyle.titleFont
        color: AppStyle.ink
    }
    Text {
        objectName: "subtitle"
        width: Math.min(implicitWidth, root.width)
        text: root.subtitle
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        wrapMode: Text.NoWrap
        font: AppStyle.subtitleFont
        color: AppStyle.inkTertiary
    }
}
