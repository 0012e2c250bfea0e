import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl

// The application's main menu in a window: the menus and items come from the shell's menu
// model; the standard items of a window act on the window and its focused text field.
MenuBar {
    id: bar

    required property QtObject mainMenu
    required property Window window

    // The window's colours, light or dark as it is drawn; the stock bar and menus took the
    // application's palette, which follows neither, and stayed white in a dark window.
    property color barColour: "#fbfbfd"
    property color textColour: "#1d1d1f"
    property color captionColour: "#636368"
    property color menuColour: "#ffffff"
    property color strokeColour: Qt.rgba(0, 0, 0, 0.16)
    property color highlightColour: "#0a6cf0"
    property color highlightedTextColour: "#ffffff"

    palette.window: barColour
    palette.base: menuColour
    palette.text: textColour
    palette.windowText: textColour
    palette.buttonText: textColour
    palette.highlight: highlightColour
    palette.highlightedText: highlightedTextColour
    palette.dark: strokeColour
    palette.shadow: strokeColour

    // The first menu, opened by F10 as KDE and GNOME windows open theirs; its items are then
    // walked by the arrow keys.
    function openFirst() {
        const title = bar.itemAt(0)
        if (title && !(bar.menuAt(0) && bar.menuAt(0).visible))
            title.triggered()
    }

    Shortcut {
        sequence: "F10"
        onActivated: bar.openFirst()
    }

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
    // bar; it takes the focus for that, which goes back where it was. Whatever title is still
    // lit then (a menu opened by its keys) is put out: nothing is open.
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
            break
        }
        for (let i = 0; i < bar.count; ++i) {
            const title = bar.itemAt(i)
            if (title && title.highlighted && !(bar.menuAt(i) && bar.menuAt(i).visible))
                title.highlighted = false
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
            palette: bar.palette
            onAboutToShow: bar.fill(menu)
            onClosed: Qt.callLater(bar.settle, menu)
        }
    }
    Component { id: separatorComponent; MenuSeparator {} }
    // An item shows its title, its mnemonic underlined while Alt is down, and its key at the
    // far end as a Linux keyboard names it (the stock item shows no key at all).
    Component {
        id: itemComponent
        MenuItem {
            id: menuItem
            readonly property string caption: action ? action.caption : ""
            readonly property color ink: menuItem.highlighted ? bar.highlightedTextColour : bar.textColour
            implicitWidth: Math.max(200, leftPadding + rightPadding + title.implicitWidth
                                    + (caption !== "" ? 32 + shortcut.implicitWidth : 0))
            contentItem: Item {
                implicitHeight: Math.max(title.implicitHeight, shortcut.implicitHeight)
                IconLabel {
                    id: title
                    objectName: "title"
                    anchors.left: parent.left
                    anchors.verticalCenter: parent.verticalCenter
                    alignment: Qt.AlignLeft
                    text: menuItem.text
                    font: menuItem.font
                    color: menuItem.ink
                }
                Text {
                    id: shortcut
                    objectName: "shortcut"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    text: menuItem.caption
                    textFormat: Text.PlainText
                    font: menuItem.font
                    color: menuItem.highlighted ? bar.highlightedTextColour : bar.captionColour
                }
            }
        }
    }
    Component {
        id: actionComponent
        Action {
            property string menuAction
            property string caption
            onTriggered: bar.perform(menuAction)
        }
    }

    Component.onCompleted: {
        if (!bar.mainMenu)
            return
        for (const entry of bar.mainMenu.menus) {
            const actions = entry.items.map(item => item.action === "separator" ? null
                : actionComponent.createObject(bar, { text: item.label, shortcut: item.shortcut, caption: item.caption,
                                                      menuAction: item.action }))
            bar.addMenu(menuComponent.createObject(bar, { title: entry.label, itemActions: actions }))
        }
    }
}
