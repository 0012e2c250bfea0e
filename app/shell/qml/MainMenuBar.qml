import QtQuick
import QtQuick.Controls

// The application's main menu in a window: the menus and items come from the shell's menu
// model; the standard items of a window act on the window and its focused text field.
MenuBar {
    id: bar

    required property QtObject mainMenu
    required property Window window

    function perform(action) {
        const target = bar.window.activeFocusItem
        switch (action) {
        case "close":
            bar.window.close()
            return
        case "minimise":
            bar.window.showMinimized()
            return
        case "undo":
        case "cut":
        case "copy":
        case "paste":
        case "selectAll":
            if (target && typeof target[action] === "function")
                target[action]()
            return
        }
        if (bar.mainMenu)
            bar.mainMenu.trigger(action)
    }

    // A menu that closes while the pointer rests on its title (Escape, or an item chosen by
    // keys) leaves the bar believing a menu is still open: hovering another title then opens
    // that menu unasked, and the next click on the same title only "closes" it, so the menu
    // seems to open empty. Once nothing is open any more, a trigger of that title settles the
    // bar; it takes the focus for that, which goes back where it was.
    function settle(menu) {
        for (let i = 0; i < bar.count; ++i) {
            if (bar.menuAt(i) && bar.menuAt(i).visible)
                return
        }
        for (let i = 0; i < bar.count; ++i) {
            const title = bar.itemAt(i)
            if (!title || title.menu !== menu || !title.highlighted || !title.hovered || title.activeFocus)
                continue
            const focused = bar.window.activeFocusItem
            title.triggered()
            if (focused)
                focused.forceActiveFocus()
            return
        }
    }

    // The items of a menu are made the first time it opens: a window's menus hold dozens of
    // items, and making them all with the window was a fifth of the library's first show.
    // Their actions are made with the bar, so every item's shortcut works from the start.
    function fill(menu) {
        if (menu.filled)
            return
        menu.filled = true
        for (const action of menu.itemActions)
            menu.addItem(action ? itemComponent.createObject(bar, { action: action })
                                : separatorComponent.createObject(bar))
    }

    Component {
        id: menuComponent
        Menu {
            id: menu
            // One action per item, null for a separator, in the menu's order.
            property var itemActions: []
            property bool filled: false
            onAboutToShow: bar.fill(menu)
            onClosed: Qt.callLater(bar.settle, menu)
        }
    }
    Component { id: separatorComponent; MenuSeparator {} }
    Component { id: itemComponent; MenuItem {} }
    Component {
        id: actionComponent
        Action {
            property string menuAction
            onTriggered: bar.perform(menuAction)
        }
    }

    Component.onCompleted: {
        if (!bar.mainMenu)
            return
        for (const entry of bar.mainMenu.menus) {
            const actions = entry.items.map(item => item.action === "separator" ? null
                : actionComponent.createObject(bar, { text: item.title, shortcut: item.shortcut, menuAction: item.action }))
            bar.addMenu(menuComponent.createObject(bar, { title: entry.title, itemActions: actions }))
        }
    }
}
