import QtQml

// One entry of a MenuButton's menu; an item without an `action` is a separator.
QtObject {
    property string title
    property var action: null
}
