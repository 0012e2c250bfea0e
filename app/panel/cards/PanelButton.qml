import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The panel's capsule push button; `primary` fills it with the accent.
CapsuleButton {
    property bool primary: false

    fill: primary ? GlassStyle.accent : GlassStyle.controlFill
    foreground: primary ? GlassStyle.selectedText : GlassStyle.primaryText
    titleFont: GlassStyle.menuFont
    keyFont: GlassStyle.smallButtonFont
    keyOpacity: primary ? 0.92 : 0.72
    symbolSize: 11
    sidePadding: GlassStyle.buttonPadding
}
