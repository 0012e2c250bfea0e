import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Panel
import Pellmar.Library
import Pellmar.Common

// Every copy of the section as cards grouped by day, under a bar with the section's title, the
// sort menu, the layout switch and the search field. The rows come from LibraryGridRows over
// the list's model; a card's gestures go to the same list model the list column uses, so a card
// selects, pastes, drags and opens its menu as a row does. The page keeps nothing but the focus
// of its search field.
Item {
    id: root

    required property LibraryListModel listModel
    required property QtObject model
    required property QtObject ui
    // A function while the sidebar is hidden, else null.
    property var showSidebar: null
    property bool searchFocused: false

    // The grid's measures, as LibraryGridRows counts its columns with them.
    readonly property real sideInset: 24
    readonly property real spacing: 16
    readonly property real widestColumn: 280

    readonly property bool sidebarHidden: typeof showSidebar === "function"
    readonly property alias rows: gridRows
    readonly property alias view: grid
    readonly property alias itemMenu: menu

    LibraryGridRows {
        id: gridRows
        listModel: root.listModel
        width: grid.width
        // Written on every change; the window's keys read it to move by whole rows.
        onColumnsChanged: if (root.ui) root.ui.gridColumns = columns
        Component.onCompleted: if (root.ui) root.ui.gridColumns = columns
        onShowRequested: row => root.bringIntoView(row)
    }

    // Each new value asks for the search field; the value found at creation asks nothing.
    Connections {
        target: root.ui
        ignoreUnknownSignals: true
        function onFocusSearchChanged() {
            root.searchFocused = false
            root.searchFocused = true
        }
    }

    RowLayout {
        id: bar
        objectName: "bar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.leftMargin: root.sidebarHidden ? 80 : 18
        anchors.rightMargin: 16
        height: 58
        spacing: 10

        SidebarShowButton {
            objectName: "showSidebar"
            visible: root.sidebarHidden
            showAction: root.showSidebar
        }
        LibraryBarTitle {
            objectName: "barTitle"
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: implicitWidth
            title: root.model.title
            subtitle: root.model.subtitle
        }
        Item {
            Layout.minimumWidth: 8
            Layout.preferredWidth: 8
        }
        SortMenu {
            objectName: "sortMenu"
            capsule: true
            listModel: root.listModel
            model: root.model
        }
        LayoutSwitch {
            objectName: "layoutSwitch"
            listModel: root.listModel
        }
        SearchField {
            objectName: "searchField"
            prompt: "Search"
            fieldWidth: 230
            minWidth: 140
            text: root.model.query
            onTextChanged: {
                if (root.model.query !== text)
                    root.model.query = text
            }
            fieldFocused: root.searchFocused
            onFieldFocusedChanged: root.searchFocused = fieldFocused
        }
    }

    Item {
        id: content
        anchors.top: bar.bottom
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom

        LibraryEmpty {
            objectName: "empty"
            anchors.fill: parent
            visible: root.listModel.empty
            listModel: root.listModel
        }

        ListView {
            id: grid
            objectName: "grid"
            anchors.fill: parent
            visible: !root.listModel.empty
            model: gridRows
            // The last row's 16 below it and these make the 40 below the last cards.
            bottomMargin: 24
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

            // The columns' width: as wide as they share out, never wider than the widest
            // column; the row of them is centred.
            readonly property real inner: Math.max(0, width - 2 * root.sideInset)
            readonly property real columnWidth: Math.min(
                root.widestColumn,
                (inner - (gridRows.columns - 1) * root.spacing) / gridRows.columns)
            readonly property real rowWidth: gridRows.columns * columnWidth
                                             + (gridRows.columns - 1) * root.spacing

            delegate: Item {
                id: gridRow

                required property int index
                required property bool isHeader
                required property string title
                required property bool firstHeader
                required property var cards

                width: ListView.view.width
                height: isHeader ? header.implicitHeight : 192 + root.spacing
                // A row of cards is read card by card; a day's name is a heading.
                Accessible.role: isHeader ? Accessible.Heading : Accessible.Row
                Accessible.name: isHeader ? title : cards.map(card => card.title).join(", ")

                Text {
                    id: header
                    objectName: "groupHeader"
                    visible: gridRow.isHeader
                    x: root.sideInset
                    width: parent.width - 2 * root.sideInset
                    leftPadding: 2
                    rightPadding: 2
                    // 22 above a later header, less the 16 every row of cards keeps below it.
                    topPadding: gridRow.firstHeader ? 8 : 22 - root.spacing
                    bottomPadding: 10
                    text: gridRow.isHeader ? gridRow.title : ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: AppStyle.ink
                }

                Row {
                    visible: !gridRow.isHeader
                    x: root.sideInset + (grid.inner - grid.rowWidth) / 2
                    spacing: root.spacing

                    // A cell per column, not per card: a new value of the row's cards (a card
                    // selected, a row reused while flicking, a header's row reused for cards or
                    // the short last row of a day) then rebinds the cells in place instead of
                    // making them anew, so flicking makes no cards once the view is full, and
                    // a double click's second press still finds the cell its first press
                    // selected. Cells past the row's cards stay hidden and empty.
                    Repeater {
                        model: gridRows.columns

                        delegate: LibraryCardCell {
                            required property int index
                            readonly property bool holdsCard: index < gridRow.cards.length
                            visible: holdsCard
                            width: grid.columnWidth
                            height: 192
                            card: holdsCard ? gridRow.cards[index] : ({})
                            listModel: root.listModel
                            itemMenu: menu
                        }
                    }
                }
            }

            NumberAnimation {
                id: scroll
                target: grid
                property: "contentY"
                duration: PellmarMotion.quick.duration
                easing: PellmarMotion.quick.easing
            }
        }

        Rectangle {
            id: fade
            anchors.fill: grid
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
        view: grid
        selectedRow: () => gridRows.gridRowOf(root.listModel.selectedRow())
    }

    // Only as far as needed to bring the row of cards into view, animated.
    function bringIntoView(row) {
        if (grid.count === 0)
            return
        scroll.stop()
        const from = grid.contentY
        grid.positionViewAtIndex(row, ListView.Contain)
        const to = grid.contentY
        if (Math.abs(to - from) < 0.5)
            return
        grid.contentY = from
        scroll.from = from
        scroll.to = to
        scroll.start()
    }
}
