import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// The context menu of one copy, built from the list model's entries when it opens. Titles are
// shown as written: a pinboard's name is never read as markup or a shortcut mark.
Item {
    id: root

    // The list's model, or any model with the same `menu(row)` and `choose(path)`.
    required property QtObject listModel
    // The menu while it is open, for tests that follow it.
    property Menu openMenu: null

    // Builds the menu of row `row` and pops it up at the pointer.
    function openFor(row) {
        const entries = root.listModel.menu(row)
        if (entries.length === 0)
            return
        const menu = menuComponent.createObject(root)
        fill(menu, entries)
        root.openMenu = menu
        menu.closed.connect(function () {
            // The menu may close because its view goes (another copy shown).
            if (root && root.openMenu === menu)
                root.openMenu = null
            menu.destroy()
        })
        menu.popup()
    }

    function fill(menu, entries) {
        for (let i = 0; i < entries.length; ++i) {
            const entry = entries[i]
            if (entry.separator) {
                menu.addItem(separatorComponent.createObject(menu))
            } else if (entry.entries.length > 0) {
                const sub = menuComponent.createObject(menu, { title: entry.title })
                fill(sub, entry.entries)
                menu.addMenu(sub)
            } else {
                menu.addItem(itemComponent.createObject(menu, { text: entry.title, path: entry.path,
                                                                destructive: entry.destructive,
                                                                enabled: entry.enabled !== false }))
            }
        }
    }

    Component {
        id: menuComponent
        Menu {}
    }
    Component {
        id: separatorComponent
        MenuSeparator {}
    }
    Component {
        id: itemComponent
        MenuItem {
            id: entry
            property string path
            property bool destructive: false
            objectName: "entry:" + text
            contentItem: Text {
                // Room for a check mark only where the entry can show one, as the stock
                // entries beside it do.
                leftPadding: entry.checkable && entry.indicator ? entry.indicator.width + entry.spacing : 0
                text: entry.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                verticalAlignment: Text.AlignVCenter
                font: entry.font
                // On the highlight an entry reads as the stock entries beside it do: the red of
                // a destructive one cannot be read on the highlight's blue.
                color: entry.highlighted ? entry.palette.highlightedText
                                         : entry.destructive ? AppStyle.red : entry.palette.windowText
                opacity: entry.enabled ? 1 : 0.45
            }
            onTriggered: root.listModel.choose(path)
        }
    }
}
