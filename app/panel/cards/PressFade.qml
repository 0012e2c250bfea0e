import QtQuick
import QtQuick.Templates as T

// A button whose whole label, background included, shows at 0.72 while pressed; no animation.
T.AbstractButton {
    id: root

    padding: 0
    focusPolicy: Qt.NoFocus
    hoverEnabled: false
    opacity: pressed ? 0.72 : 1
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight)
}
