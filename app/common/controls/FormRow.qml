import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// A row of a group: the title with an optional badge, an optional detail under it that wraps
// and never cuts, and the row's control at the right end. `alignTop` aligns the two columns at
// their tops and lowers the text by 6; otherwise both are centred. At least `minHeight` high.
Item {
    id: root

    property string title
    property string detail
    property string badge
    property bool alignTop: false
    property real minHeight: 44
    // The control at the right end.
    default property alias trailing: trailingHolder.data

    Layout.fillWidth: true
    implicitWidth: line.implicitWidth
    implicitHeight: Math.max(minHeight, line.implicitHeight + 16)

    RowLayout {
        id: line
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        spacing: 12

        ColumnLayout {
            objectName: "texts"
            Layout.fillWidth: true
            Layout.alignment: root.alignTop ? Qt.AlignTop : Qt.AlignVCenter
            Layout.topMargin: root.alignTop ? 6 : 0
            spacing: 2

            RowLayout {
                spacing: 6
                Text {
                    objectName: "title"
                    text: root.title
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: AppStyle.ink
                }
                SoonBadge {
                    objectName: "badge"
                    visible: root.badge !== ""
                    text: root.badge
                }
                // Lets the column take all the width the control leaves, also without a
                // detail, so the control stands at the right edge.
                Item {
                    Layout.fillWidth: true
                }
            }
            Text {
                objectName: "detail"
                Layout.fillWidth: true
                visible: root.detail !== ""
                text: root.detail
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
                lineHeightMode: Text.FixedHeight
                lineHeight: detailMetrics.height + 1.5
                color: AppStyle.inkTertiary

                FontMetrics {
                    id: detailMetrics
                    font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
                }
            }
        }
        Item {
            id: trailingHolder
            objectName: "trailing"
            Layout.alignment: root.alignTop ? Qt.AlignTop : Qt.AlignVCenter
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }
    }
}
