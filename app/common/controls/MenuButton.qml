import QtQuick
import Pellmar.Common

// A button with a caller-made label (`contentItem`) that, each time it is pressed, asks `items`
// for its entries and pops a menu up below itself, clear of the button, where it starts (at
// the pointer it lay half over the button that opened it). A choice runs its action once; dismissing
// the menu runs none. The open menu is handed to the window when it is the panel's, which
// shapes itself around it and closes it first (Escape, hiding the panel).
PressFade {
    id: root

    // Returns a list of PopupMenuItem (or objects with `title` and `action`).
    property var items: function() { return [] }
    Accessible.role: Accessible.ButtonMenu
    // The menu while it is open, for views and tests that follow it.
    property QtObject openMenu: null
    // The menu's kind, made at the first press (see PopupMenu).
    property Component menuComponent: null

    onClicked: {
        let entries = []
        try {
            entries = root.items() || []
        } catch (error) {
            console.warn("The menu's items could not be had:", error)
        }
        if (menuComponent === null)
            menuComponent = Qt.createComponent("PopupMenu.qml")
        const menu = menuComponent.createObject(root)
        if (menu === null) {
            console.warn("The menu could not be made:", menuComponent.errorString())
            return
        }
        menu.fill(entries)
        root.openMenu = menu
        menu.closed.connect(function() { if (root && root.openMenu === menu) root.openMenu = null })
        menu.popup(root, 0, root.height + 4)
        const window = root.Window.window
        if (window !== null && typeof window.holdMenu === "function")
            window.holdMenu(menu)
    }
}
