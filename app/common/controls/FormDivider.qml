import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The hairline between two rows of a group, as wide as the group's content.
Rectangle {
    Layout.fillWidth: true
    implicitHeight: 0.5
    color: AppStyle.hairline
}
