import QtQuick
import QtQuick.Controls

// The menu a MenuButton pops up, in a file of its own so that only the first menu opened
// loads the Controls it is made of. `fill` adds the entries: an entry with an `action` runs it
// once when chosen, any other is a separator. The menu goes once it is closed.
Menu {
    id: root

    // Where the menu lies in the window.
    readonly property rect windowRect: parent !== null ? parent.mapToItem(null, x, y, width, height)
                                                       : Qt.rect(0, 0, 0, 0)
    onClosed: destroy()

    function fill(entries) {
        for (let i = 0; i < entries.length; ++i) {
            const entry = entries[i]
            if (entry && typeof entry.action === "function")
                addItem(actionComponent.createObject(root, { text: entry.title, run: entry.action }))
            else
                addItem(separatorComponent.createObject(root))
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
}
