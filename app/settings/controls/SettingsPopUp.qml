import QtQuick
import QtQuick.Controls.Basic as Basic

// A pop-up menu of `options`, showing `title(option)` for each; the entry equal to `selection`
// is the chosen one. Picking an entry reports exactly that option through `picked`, and the
// page writes it. It keeps its ideal size: as wide as the widest of its entries plus the
// indicator, so no value is ever cut; `label` is only read out.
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
    // The content's own width follows only the shown entry; every entry is measured instead.
    implicitContentWidthPolicy: Basic.ComboBox.WidestText
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    Accessible.name: label
    onActivated: index => root.picked(root.options[index])
}
