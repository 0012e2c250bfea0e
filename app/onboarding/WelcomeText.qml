import QtQuick
import Pellmar.Common

// A paragraph under a step's heading, 8 below it: 13.5 in the tertiary ink, wrapping within
// `maxWidth` and as high as all its lines.
Text {
    property real maxWidth: parent ? parent.width : implicitWidth

    width: Math.min(implicitWidth, maxWidth)
    topPadding: 8
    color: AppStyle.inkTertiary
    // 13.5; a font takes whole pixels, and half sizes round up as the palettes' do.
    font.pixelSize: 14
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.ceil(fontMetrics.height + 3.5)
    wrapMode: Text.Wrap
    horizontalAlignment: Text.AlignHCenter
    textFormat: Text.PlainText

    FontMetrics {
        id: fontMetrics
        font.pixelSize: 14
    }
}
