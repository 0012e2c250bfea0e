import QtQuick
import Pellmar.Library

// Stands in for a column's page until that page is built: its name, and the show-sidebar
// button when the sidebar is hidden.
Item {
    id: root

    property string title
    // A function while the sidebar is hidden, else null.
    property var showSidebar: null
    // The sidebar offers to hide itself.
    property bool offersHide: false
    signal hideRequested()

    Text {
        anchors.centerIn: parent
        text: root.title
        textFormat: Text.PlainText
        color: LibraryStyle.inkSecondary
    }

    LibraryButton {
        objectName: "showSidebar"
        visible: typeof root.showSidebar === "function"
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.margins: 8
        title: "Show Sidebar"
        onClicked: root.showSidebar()
    }

    LibraryButton {
        objectName: "hideSidebar"
        visible: root.offersHide
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 8
        title: "Hide Sidebar"
        onClicked: root.hideRequested()
    }
}
