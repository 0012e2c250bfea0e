import QtQml

// One entry of a PanelMenuButton's menu; an item without an `action` is a separator.
QtObject {
    property string title
    property var action: null
}
