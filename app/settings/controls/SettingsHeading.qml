import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// A section heading of a settings page: 4 above the first of a page, 18 above every later one,
// 7 below; it takes the whole width.
Text {
    property bool first: false

    Layout.fillWidth: true
    leftPadding: 4
    rightPadding: 4
    topPadding: first ? 4 : 18
    bottomPadding: 7
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    font.pixelSize: 13
    font.weight: Font.DemiBold
    color: AppStyle.ink
}
