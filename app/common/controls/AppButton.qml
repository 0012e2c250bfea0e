import QtQuick
import Pellmar.Common

// The capsule push button of the library, settings and welcome windows. `primary` fills it with
// the accent and draws it white, and wins over `destructive`, which draws it red; otherwise ink
// on the control fill. It keeps its ideal size in any row.
CapsuleButton {
    property bool primary: false
    property bool destructive: false

    fill: primary ? AppStyle.accent : AppStyle.controlFill
    foreground: primary ? "white" : destructive ? AppStyle.red : AppStyle.ink
    titleFont: AppStyle.buttonFont
    keyFont: AppStyle.buttonKeyFont
    keyOpacity: primary ? 0.92 : 0.72
    symbolSize: 12
}
