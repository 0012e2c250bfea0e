import QtQuick
import QtQuick.Controls
import Pellmar.Common

// The back or forward arrow of the settings window's top bar: 30 × 26, strong while its list
// holds a page, faint and disabled while it is empty.
PressFade {
    id: root

    property string symbol
    property string words
    property bool usable: false

    enabled: usable
    implicitWidth: 30
    implicitHeight: 26
    ToolTip.text: words
    ToolTip.visible: hovered && words !== ""
    ToolTip.delay: 700
    Accessible.role: Accessible.Button
    Accessible.name: words
    hoverEnabled: true

    contentItem: Item {
        LineSymbol {
            objectName: "arrow"
            anchors.centerIn: parent
            name: root.symbol
            size: 12
            color: root.usable ? AppStyle.ink : AppStyle.glyphSoft
        }
    }
}
