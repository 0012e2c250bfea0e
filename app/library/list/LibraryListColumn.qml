import QtQuick
import QtQuick.Controls
import Pellmar.House
import Pellmar.Panel
import Pellmar.Library
import Pellmar.Common

// The library's middle column in the list layout: the bar with the section's title and the
// layout switch, the sort row, and the section's copies by day or the empty state. It keeps no
// state and takes no keyboard focus: the window's keys move the selection, and the list brings
// each new selection into view. A click selects, a double click pastes, a drag carries the copy
// out and a right click opens the copy's menu.
Item {
    id: root

    required property LibraryListModel listModel
    required property QtObject model
    // A function while the sidebar is hidden, else null.
    property var showSidebar: null

    readonly property bool sidebarHidden: typeof showSidebar === "function"
    readonly property alias view: list
    readonly property alias itemMenu: menu

    Item {
        id: bar
        objectName: "bar"
        width: parent.width
        height: 58

        SidebarShowButton {
            id: showButton
            objectName: "showSidebar"
            visible: root.sidebarHidden
            x: 80 - width - 10
            anchors.verticalCenter: parent.verticalCenter
            showAction: root.showSidebar
        }
        LibraryBarTitle {
            objectName: "barTitle"
            x: root.sidebarHidden ? 80 : 18
            width: Math.max(0, layoutSwitch.x - 8 - x)
            anchors.verticalCenter: parent.verticalCenter
            title: root.model.title
            subtitle: root.model.subtitle
        }
        LayoutSwitch {
            id: layoutSwitch
            objectName: "layoutSwitch"
            x: bar.width - 14 - width
            anchors.verticalCenter: parent.verticalCenter
            listModel: root.listModel
        }
    }

    Row {
        id: sortRow
        objectName: "sortRow"
        x: 18
        y: bar.height
        height: 28
        spacing: 4

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: "Sorted by"
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: AppStyle.inkTertiary
        }
        SortMenu {
            objectName: "sortMenu"
            anchors.verticalCenter: parent.verticalCenter
            listModel: root.listModel
            model: root.model
        }
    }

    Item {
        id: content
        y: bar.height + 28
        width: parent.width
        height: Math.max(0, parent.height - y)

        LibraryEmpty {
            objectName: "empty"
            anchors.fill: parent
            visible: root.listModel.empty
            listModel: root.listModel
        }

        ListView {
            id: list
            objectName: "list"
            anchors.fill: parent
            visible: !root.listModel.empty
            model: root.listModel
            spacing: 0
            leftMargin: 8
            rightMargin: 8
            bottomMargin: 40
            activeFocusOnTab: false
            boundsBehavior: Flickable.StopAtBounds
            highlightFollowsCurrentItem: false
            reuseItems: true
            ScrollIndicator.vertical: ScrollIndicator {}
            // Rows scrolled past the top stay under the bar, which takes its own clicks; the
            // software renderer, which draws no fade layer to cut them off, draws them there too.
            clip: true
            // Fades out towards the bottom edge where the scene graph runs shaders.
            layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: PanelMask {
                mask: fade
            }

            // A day's header or a copy's row, each made only as what it is: no row holds a
            // hidden header and no header a hidden row.
            delegate: Loader {
                id: row

                required property int index
                required property string key
                required property bool isHeader
                required property string title
                required property string titleCase
                required property string date
                required property string detail
                required property var picture
                required property bool selected
                required property bool pinned
                required property bool separator

                // As high as what it holds: a header its text, a row 58.
                width: ListView.view.width - 16
                sourceComponent: isHeader ? dayHeader : copyRow
                // A screen reader reads a copy by its title and what is known of it, a day by
                // its name as a heading, and hears which copy is selected.
                Accessible.role: isHeader ? Accessible.Heading : Accessible.ListItem
                Accessible.name: isHeader || detail === "" ? title : title + ", " + detail
                Accessible.selected: selected
                Accessible.selectable: !isHeader

                Component {
                    id: dayHeader
                    Text {
                        objectName: "header"
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 10
                        bottomPadding: 4
                        text: row.title
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font: AppStyle.groupFont
                        color: AppStyle.ink
                    }
                }

                Component {
                    id: copyRow
                    MouseArea {
                        id: pointer
                        objectName: "pointer"
                        implicitHeight: 58
                        acceptedButtons: Qt.LeftButton | Qt.RightButton

                        property point pressPoint
                        property bool dragging: false

                        onClicked: mouse => {
                            if (mouse.button === Qt.RightButton)
                                menu.openFor(row.index)
                            else
                                root.listModel.select(row.index)
                        }
                        onDoubleClicked: mouse => {
                            if (mouse.button === Qt.LeftButton)
                                root.listModel.paste(row.index)
                        }
                        onPressed: mouse => {
                            pressPoint = Qt.point(mouse.x, mouse.y)
                            dragging = false
                            if (mouse.button === Qt.LeftButton)
                                root.listModel.pressed(row.index)
                        }
                        onPositionChanged: mouse => {
                            if (!pressed || dragging || !(pressedButtons & Qt.LeftButton))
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

                        LibraryRow {
                            objectName: "row"
                            width: parent.width
                            pictures: root.listModel.pictures
                            picture: row.picture
                            title: row.title
                            titleCase: row.titleCase
                            date: row.date
                            detail: row.detail
                            selected: row.selected
                            pinned: row.pinned
                            separator: row.separator
                        }
                    }
                }
            }

            NumberAnimation {
                id: scroll
                target: list
                property: "contentY"
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }

        Rectangle {
            id: fade
            anchors.fill: list
            visible: false
            gradient: Gradient {
                GradientStop { position: 0; color: "black" }
                GradientStop { position: 0.86; color: "black" }
                GradientStop { position: 0.99; color: "transparent" }
            }
        }
    }

    LibraryItemMenu {
        id: menu
        objectName: "itemMenu"
        listModel: root.listModel
    }

    SelectionInView {
        view: list
        selectedRow: () => root.listModel.selectedRow()
    }

    Connections {
        target: root.listModel
        // Only as far as needed to bring the row into view, animated.
        function onShowRequested(row) {
            // A list not laid out yet (the window's first show, with the history arriving
            // meanwhile) has no room to bring a row into: asked now, it would leave the row at
            // its top edge, over the day's header, once it has its height.
            if (list.count === 0 || list.height <= 0)
                return
            scroll.stop()
            const from = list.contentY
            list.positionViewAtIndex(row, ListView.Contain)
            const to = list.contentY
            if (Math.abs(to - from) < 0.5)
                return
            list.contentY = from
            scroll.from = from
            scroll.to = to
            scroll.start()
        }
    }
}
