import QtQuick
import Pellmar.Common

// A step's heading: 24 bold, letters 0.48 closer, wrapping within `maxWidth` and as high as all
// its lines, never cut short.
Text {
    property real maxWidth: parent ? parent.width : implicitWidth

    width: Math.min(implicitWidth, maxWidth)
    color: AppStyle.ink
    font.pixelSize: 24
    font.bold: true
    font.letterSpacing: -0.48
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.ceil(fontMetrics.height) + 1
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.PlainText

    FontMetrics {
        id: fontMetrics
        font.pixelSize: 24
        font.bold: true
    }
}
