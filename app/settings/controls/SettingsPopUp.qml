import QtQuick
import QtQuick.Controls.Basic as Basic
import Pellmar.Common

// A pop-up menu of `options`, showing `title(option)` for each; the entry equal to `selection`
// is the chosen one. Picking an entry reports exactly that option through `picked`, and the
// page writes it. It keeps its ideal size: as wide as the widest of its entries plus the
// indicator, so no value is ever cut; `label` is only read out.
//
// Every part is drawn in the settings' own colours, light or dark: the stock parts take the
// application's palette, which follows neither, and drew the highlighted entry's white text on
// a white bar and the closed box white on a dark page.
Basic.ComboBox {
    id: root

    property string label
    property var options: []
    property var title: function(option) { return String(option) }
    property var selection
    signal picked(var option)

    model: options.map(option => root.title(option))
    currentIndex: options.indexOf(selection)
    font.pixelSize: 13
    leftPadding: 10
    rightPadding: 10 + indicator.width + spacing
    spacing: 6
    // Every entry is measured, in the chosen entry's heavier weight, not only the one shown.
    readonly property real widestTitle: {
        let widest = 0
        for (const title of root.model)
            widest = Math.max(widest, metrics.advanceWidth(title))
        return Math.ceil(widest)
    }
    implicitWidth: widestTitle + leftPadding + rightPadding
    implicitHeight: 26
    Accessible.name: label
    onActivated: index => root.picked(root.options[index])

    FontMetrics {
        id: metrics
        font.pixelSize: root.font.pixelSize
        font.weight: Font.DemiBold
    }

    background: Rectangle {
        objectName: "face"
        radius: 7
        color: AppStyle.buttonFill
        border.width: root.visualFocus ? 2 : 0.5
        border.color: root.visualFocus ? AppStyle.accent : AppStyle.buttonStroke
    }
    contentItem: Text {
        objectName: "shown"
        text: root.displayText
        textFormat: Text.PlainText
        font: root.font
        color: AppStyle.ink
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }
    indicator: LineSymbol {
        objectName: "indicator"
        x: root.width - width - 10
        y: (root.height - height) / 2
        name: "arrow.up.arrow.down"
        size: 10
        color: AppStyle.inkSecondary
    }

    delegate: Basic.ItemDelegate {
        id: entry
        required property int index
        required property var modelData
        objectName: "entry" + index
        width: ListView.view ? ListView.view.width : implicitWidth
        height: 24
        leftPadding: 10
        rightPadding: 10
        topPadding: 0
        bottomPadding: 0
        highlighted: root.highlightedIndex === index
        Accessible.name: String(modelData)
        contentItem: Text {
            objectName: "entryText"
            text: String(entry.modelData)
            textFormat: Text.PlainText
            font.pixelSize: root.font.pixelSize
            // The chosen entry reads bold, so it is found again while another is highlighted.
            font.weight: entry.index === root.currentIndex ? Font.DemiBold : Font.Normal
            color: entry.highlighted ? "white" : AppStyle.ink
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
        background: Rectangle {
            objectName: "entryBar"
            radius: 5
            color: entry.highlighted ? AppStyle.accent : "transparent"
        }
    }

    popup: Basic.Popup {
        y: root.height + 2
        width: Math.max(root.width, contentItem.implicitWidth + leftPadding + rightPadding)
        implicitHeight: contentItem.implicitHeight + topPadding + bottomPadding
        padding: 4
        contentItem: ListView {
            clip: true
            implicitHeight: contentHeight
            implicitWidth: root.widestTitle + 20
            model: root.popup.visible ? root.delegateModel : null
            currentIndex: root.highlightedIndex
        }
        background: Rectangle {
            objectName: "menuFace"
            radius: 8
            color: AppStyle.cardFill
            border.width: 0.5
            border.color: AppStyle.strokeStrong
        }
    }
}
