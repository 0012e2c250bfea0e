import QtQuick
import QtQuick.Controls.Basic as Basic

// A pop-up menu of `options`, showing `title(option)` for each; the entry equal to `selection`
// is the chosen one. Picking an entry reports exactly that option through `picked`, and the
// page writes it. It keeps its ideal size; `label` is only read out.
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
    implicitWidth: Math.max(120, implicitContentWidth + leftPadding + rightPadding + 24)
    Accessible.name: label
    onActivated: index => root.picked(root.options[index])
}
