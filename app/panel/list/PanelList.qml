import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The panel's list of copies: day headers and one row per copy, the hint under the last row,
// fading out over its lower fifth. Every decision is PanelListModel's: the list passes the
// pointer's doings to it and scrolls where it asks, without animation.
Item {
    id: root

    required property PanelListModel listModel
    required property ViewPictures pictures
    readonly property alias view: list

    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        model: root.listModel
        spacing: 0
        topMargin: 4
        bottomMargin: 44
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: false
        // Rows are reused, and none is made beyond the visible ones: each keystroke rebinds
        // every row made, and rows kept out of sight cost as much as the ones that show.
        reuseItems: true
        cacheBuffer: 0
        // The fade is drawn where the scene graph runs shaders; the software renderer shows
        // the list unfaded.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: PanelMask {
            mask: fade
        }

        delegate: Item {
            id: row

            required property int index
            required property string rowID
            required property bool isHeader
            required property string title
            required property var number
            required property string detail
            required property bool sensitive
            required property string appID
            required property bool showsGlyph
            required property var picture
            required property var stackNumber
            required property bool onAccent
            required property string trailing
            required property string background
            required property string titleFont

            width: ListView.view.width
            height: isHeader ? header.implicitHeight : 46 + (root.listModel.stacking ? 2 : 0)
            // A screen reader reads a copy by its title and what is known of it, a day by its
            // name as a heading, and hears the current row as the arrows move it.
            Accessible.role: isHeader ? Accessible.Heading : Accessible.ListItem
            Accessible.name: isHeader || detail === "" ? title : title + ", " + detail
            Accessible.selected: onAccent
            Accessible.selectable: !isHeader

            Text {
                id: header
                objectName: "header"
                visible: row.isHeader
                x: 10
                width: parent.width - 20
                leftPadding: 10
                topPadding: 10
                bottomPadding: 5
                text: row.isHeader ? row.title : ""
                textFormat: Text.PlainText
                font: GlassStyle.sectionFont
                color: GlassStyle.tertiaryText
                elide: Text.ElideRight
            }

            MouseArea {
                id: pointer
                objectName: "pointer"
                visible: !row.isHeader
                enabled: !row.isHeader
                x: 10
                width: parent.width - 20
                height: 46
                hoverEnabled: true
                acceptedButtons: Qt.LeftButton

                property point pressPoint
                property bool dragging: false

                onEntered: root.listModel.hoverEntered(row.index)
                onExited: root.listModel.hoverLeft(row.index)
                onClicked: mouse => root.listModel.click(row.index, mouse.modifiers, 1)
                onDoubleClicked: mouse => root.listModel.click(row.index, mouse.modifiers, 2)
                onPressed: mouse => {
                    pressPoint = Qt.point(mouse.x, mouse.y)
                    dragging = false
                    root.listModel.pressed(row.index)
                }
                onPositionChanged: mouse => {
                    if (!pressed || dragging)
                        return
                    if (Math.hypot(mouse.x - pressPoint.x, mouse.y - pressPoint.y) < Qt.styleHints.startDragDistance)
                        return
                    dragging = true
                    root.listModel.dragged(row.index, pointer)
                }
                onReleased: {
                    dragging = false
                    root.listModel.released()
                }

                PanelRowView {
                    objectName: "row"
                    anchors.fill: parent
                    pictures: root.pictures
                    picture: row.picture
                    title: row.title
                    detail: row.detail
                    sensitive: row.sensitive
                    appID: row.appID
                    showsGlyph: row.showsGlyph
                    titleFont: row.titleFont
                    onAccent: row.onAccent
                    stackNumber: row.stackNumber
                    number: row.number
                    trailing: row.trailing
                    background: row.background
                    marks: root.listModel.marks
                    onCopyClicked: root.listModel.copy(row.index)
                }
            }
        }

        footer: Item {
            width: ListView.view.width
            height: hint.text !== "" ? hint.implicitHeight : 0

            Text {
                id: hint
                objectName: "hint"
                width: parent.width
                visible: text !== ""
                topPadding: 18
                text: root.listModel.pasteHint
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: GlassStyle.tertiaryText
                horizontalAlignment: Text.AlignHCenter
                maximumLineCount: 1
                elide: Text.ElideRight
            }
        }
    }

    Rectangle {
        id: fade
        anchors.fill: list
        visible: false
        gradient: Gradient {
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 0.8; color: "black" }
            GradientStop { position: 0.98; color: "transparent" }
        }
    }

    Connections {
        target: root.listModel
        function onShowRequested(row) {
            list.positionViewAtIndex(row, ListView.Contain)
        }
        function onTopRequested() {
            list.positionViewAtBeginning()
        }
    }
}
