import QtQuick
import Pellmar.House

// A step's explanatory text: 13 points, 3 points between lines, in the secondary ink; it wraps
// and grows downwards.
Text {
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    lineHeightMode: Text.FixedHeight
    lineHeight: Math.ceil(fontMetrics.lineSpacing) + 3
    color: House.inkSecondary

    FontMetrics {
        id: fontMetrics
        font.pixelSize: 13
    }
}
