import QtQuick
import QtQuick.Controls
import Pellmar.Panel

// A button with a caller-made label (`contentItem`) that, each time it is pressed, asks `items`
// for its entries and pops a menu up at the pointer. A choice runs its action once; dismissing
// the menu runs none. The open menu is handed to the window when it is the panel's, which
// shapes itself around it and closes it first (Escape, hiding the panel).
PressFade {
    id: root

    // Returns a list of PanelMenuItem (or objects with `title` and `action`).
    property var items: function() { return [] }
    // The menu while it is open, for views and tests that follow it.
    property Menu openMenu: null

    Component {
        id: menuComponent
        Menu {
            // Where the menu lies in the window.
            readonly property rect windowRect: parent !== null ? parent.mapToItem(null, x, y, width, height)
                                                               : Qt.rect(0, 0, 0, 0)
            onClosed: destroy()
        }
    }
    Component {
        id: actionComponent
        MenuItem {
            property var run: null
            onTriggered: {
                try {
                    if (typeof run === "function")
                        run()
                } catch (error) {
                    console.warn("A menu action failed:", error)
                }
            }
        }
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }

    onClicked: {
        let entries = []
        try {
            entries = root.items() || []
        } catch (error) {
            console.warn("The menu's items could not be had:", error)
        }
        const menu = menuComponent.createObject(root)
        for (let i = 0; i < entries.length; ++i) {
            const entry = entries[i]
            if (entry && typeof entry.action === "function")
                menu.addItem(actionComponent.createObject(menu, { text: entry.title, run: entry.action }))
            else
                menu.addItem(separatorComponent.createObject(menu))
        }
        root.openMenu = menu
        menu.closed.connect(function() { if (root && root.openMenu === menu) root.openMenu = null })
        menu.popup()
        const window = root.Window.window
        if (window !== null && typeof window.holdMenu === "function")
            window.holdMenu(menu)
    }
}
