import QtQuick
import Pellmar.House
import Pellmar.Library

// The library window's content: the sidebar column and the detail column. The detail column
// shows a pinboard's page while the sidebar shows a pinboard, else the grid of all copies in
// the grid layout, else the list beside the divider and the detail pane. The widths come from
// LibraryColumns; the divider stores the list's width through the controller.
Item {
    id: root

    required property QtObject controller
    required property QtObject model
    required property QtObject ui
    required property QtObject actions

    // Both columns, or the detail column only; not kept between runs.
    property bool sidebarShown: true
    // Given to the pages only while the sidebar is hidden.
    readonly property var showSidebar: sidebarShown ? null : function () { root.sidebarShown = true }

    Item {
        id: sidebar
        objectName: "sidebar"
        width: root.sidebarShown ? LibraryColumns.sidebarWidth : 0
        height: parent.height
        clip: true
        visible: width > 0
        Behavior on width {
            NumberAnimation {
                duration: PellmarMotion.standard.duration
                easing: PellmarMotion.standard.easing
            }
        }

        LibrarySidebar {
            objectName: "sidebarPage"
            width: LibraryColumns.sidebarWidth
            height: parent.height
            sidebarModel: root.controller.sidebar
            statusModel: root.controller.status
            pictures: root.controller.list.pictures
            onHideRequested: root.sidebarShown = false
        }
    }

    Item {
        id: detailColumn
        objectName: "detailColumn"
        anchors.left: sidebar.right
        anchors.right: parent.right
        height: parent.height

        readonly property double listWidth: LibraryColumns.listWidth(width, root.controller.listWidth)

        Loader {
            anchors.fill: parent
            sourceComponent: root.controller.detail === "pinboard" ? pinboardPage
                           : root.controller.detail === "grid" ? gridPage : listLayout
        }

        Component {
            id: pinboardPage
            PinboardPage {
                objectName: "pinboardPage"
                listModel: root.controller.list
                model: root.model
                ui: root.ui
                actions: root.actions
                dragWatch: root.controller.dragWatch
                showSidebar: root.showSidebar
            }
        }
        Component {
            id: gridPage
            LibraryGridPage {
                objectName: "gridPage"
                listModel: root.controller.list
                model: root.model
                ui: root.ui
                showSidebar: root.showSidebar
            }
        }
        Component {
            id: listLayout
            Item {
                LibraryListColumn {
                    id: list
                    objectName: "listColumn"
                    width: detailColumn.listWidth
                    height: parent.height
                    listModel: root.controller.list
                    model: root.model
                    showSidebar: root.showSidebar
                }
                LibraryColumnDivider {
                    objectName: "divider"
                    x: list.width
                    height: parent.height
                    current: detailColumn.listWidth
                    onMoved: storedWidth => root.controller.listWidth = storedWidth
                }
                LibraryDetail {
                    objectName: "detailPane"
                    x: list.width + LibraryColumns.hairline
                    width: parent.width - x
                    height: parent.height
                    model: root.model
                    ui: root.ui
                    actions: root.actions
                    detail: root.controller.detailPane
                }
            }
        }
    }
}
