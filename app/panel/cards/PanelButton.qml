import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The panel's capsule push button; `primary` fills it with the accent.
CapsuleButton {
    property bool primary: false

    fill: primary ? PanelStyle.accent : PanelStyle.controlFill
    foreground: primary ? PanelStyle.selectedText : PanelStyle.primaryText
    titleFont: PanelStyle.menuFont
    keyFont: PanelStyle.smallButtonFont
    keyOpacity: primary ? 0.92 : 0.72
    symbolSize: 11
    sidePadding: PanelStyle.buttonPadding
}
