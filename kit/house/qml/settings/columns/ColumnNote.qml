import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// A short note with an information symbol among a page's modules, wrapping as it needs. Its top
// padding takes back the spacing of the module stack around it, so it keeps 12 to the view
// above in any page.
Item {
    id: root

    property string text

    readonly property real topPadding: HouseSettingsMetrics.lessSpacing(12, HouseSettings.moduleStackSpacing)

    width: parent ? parent.width : implicitWidth
    implicitWidth: 20 + symbol.width + 9 + body.implicitWidth
    implicitHeight: Math.max(0, topPadding + Math.max(body.height, symbol.height))

    HouseSymbol {
        id: symbol
        objectName: "symbol"
        x: 10
        // On the first line's baseline: the symbol's bottom sits a little below it.
        y: body.y + Math.max(0, firstLine.ascent - height + 2)
        name: "info.circle"
        size: 13
        color: House.inkSecondary
    }

    FontMetrics {
        id: firstLine
        font: body.font
    }

    Text {
        id: body
        objectName: "text"
        x: 10 + symbol.width + 9
        y: root.topPadding
        width: Math.max(0, root.width - x - 10)
        text: root.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        lineHeightMode: Text.FixedHeight
        lineHeight: Math.ceil(firstLine.height + 1.5)
        font.pixelSize: 12
        color: House.inkSecondary
    }
}
