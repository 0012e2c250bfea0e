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

    Component { id: menuComponent; Menu {} }
    Component { id: separatorComponent; MenuSeparator {} }
    Component {
        id: itemComponent
        MenuItem {
            property string menuAction
            property string shortcutText
            property string title
            action: Action {
                text: title
                shortcut: shortcutText
                onTriggered: bar.perform(menuAction)
            }
        }
    }

    Component.onCompleted: {
        if (!bar.mainMenu)
            return
        for (const entry of bar.mainMenu.menus) {
            const menu = menuComponent.createObject(bar, { title: entry.title })
            for (const item of entry.items) {
                if (item.action === "separator") {
                    menu.addItem(separatorComponent.createObject(bar))
                    continue
                }
                const menuItem = itemComponent.createObject(bar, {
                    menuAction: item.action, shortcutText: item.shortcut, title: item.title })
                menu.addItem(menuItem)
            }
            bar.addMenu(menu)
        }
    }
}
