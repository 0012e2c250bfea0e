import QtQuick

// A stand-in root view for the panel window's tests: it takes what the window hands its root
// view and draws one opaque card where the real cards are, so presses on it land on no control.
Item {
    id: root
    property QtObject cards
    property QtObject listModel
    property QtObject pictures
    property QtObject previews
    property bool shown
    property bool reduceMotion
    property bool translucent

    Rectangle {
        objectName: "card"
        x: 72
        y: 30
        width: root.width - 144
        height: root.height - 134
        color: "#2050c0"
    }
}
