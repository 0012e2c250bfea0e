import QtQuick
import QtQuick.Shapes
import Pellmar.Library
import Pellmar.Common

// A card and what the pointer does with it: a click selects its copy, a double click pastes it
// (the plain form left to the settings), a right click opens the copy's menu without touching
// the selection, and a drag carries the copy out. On a pinboard the page's `dragging` names the
// copy being dragged: its card turns into a dashed place holder and no card shows a ring.
Item {
    id: root

    required property var card
    required property LibraryListModel listModel
    required property LibraryItemMenu itemMenu
    property bool onBoard: false
    // On a pinboard: the id of the copy being dragged, or "".
    property string dragging: ""
    // A drag of this card began: the pinboard page marks it and watches for its end.
    signal dragStarted(string id)
    signal dragEnded(string id)

    readonly property int listRow: card.row !== undefined ? card.row : -1

    // A screen reader reads a card as it reads a row of the list.
    Accessible.role: Accessible.ListItem
    Accessible.name: card.title !== undefined ? card.title : ""
    Accessible.selected: card.selected === true
    Accessible.selectable: true
    readonly property bool isDragged: onBoard && dragging !== "" && dragging === card.id

    LibraryCard {
        id: shown
        objectName: "card"
        anchors.fill: parent
        card: root.card
        pictures: root.listModel.pictures
        onBoard: root.onBoard
        selected: root.card.selected === true && !(root.onBoard && root.dragging !== "")
        opacity: root.isDragged ? 0 : 1
    }

    // Made only while this card is dragged: a shape in every card would cost every grid.
    Loader {
        anchors.fill: parent
        active: root.isDragged
        sourceComponent: Component {
            Shape {
                id: placeholder
                objectName: "placeholder"

                // A rounded rectangle 1 in from the edge, so the 2-wide line lies inside it.
                readonly property real r: 13
                readonly property real w: width - 1
                readonly property real h: height - 1

                ShapePath {
                    strokeColor: Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b, 0.45)
                    strokeWidth: 2
                    strokeStyle: ShapePath.DashLine
                    // In widths of the line: dashes of 6, gaps of 4.
                    dashPattern: [3, 2]
                    fillColor: Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b, 0.06)
                    startX: 1 + placeholder.r
                    startY: 1

                    PathLine { x: placeholder.w - placeholder.r; y: 1 }
                    PathArc { x: placeholder.w; y: 1 + placeholder.r; radiusX: placeholder.r; radiusY: placeholder.r }
                    PathLine { x: placeholder.w; y: placeholder.h - placeholder.r }
                    PathArc { x: placeholder.w - placeholder.r; y: placeholder.h; radiusX: placeholder.r; radiusY: placeholder.r }
                    PathLine { x: 1 + placeholder.r; y: placeholder.h }
                    PathArc { x: 1; y: placeholder.h - placeholder.r; radiusX: placeholder.r; radiusY: placeholder.r }
                    PathLine { x: 1; y: 1 + placeholder.r }
                    PathArc { x: 1 + placeholder.r; y: 1; radiusX: placeholder.r; radiusY: placeholder.r }
                }
            }
        }
    }

    MouseArea {
        id: pointer
        objectName: "cardPointer"
        anchors.fill: parent
        acceptedButtons: Qt.LeftButton | Qt.RightButton

        property point pressPoint
        property bool draggingNow: false

        onClicked: mouse => {
            if (mouse.button === Qt.RightButton)
                root.itemMenu.openFor(root.listRow)
            else
                root.listModel.select(root.listRow)
        }
        onDoubleClicked: mouse => {
            if (mouse.button === Qt.LeftButton)
                root.listModel.paste(root.listRow)
        }
        onPressed: mouse => {
            pressPoint = Qt.point(mouse.x, mouse.y)
            draggingNow = false
            if (mouse.button === Qt.LeftButton)
                root.listModel.pressed(root.listRow)
        }
        onPositionChanged: mouse => {
            if (!pressed || draggingNow || !(pressedButtons & Qt.LeftButton))
                return
            if (Math.hypot(mouse.x - pressPoint.x, mouse.y - pressPoint.y) < Qt.styleHints.startDragDistance)
                return
            draggingNow = true
            const id = root.card.id
            root.dragStarted(id)
            // Returns once the drag is over, dropped or not.
            root.listModel.dragged(root.listRow, pointer)
            root.dragEnded(id)
        }
        onReleased: {
            draggingNow = false
            root.listModel.released()
        }
    }
}
