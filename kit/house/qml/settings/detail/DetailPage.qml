import QtQuick
import QtQuick.Controls
import Pellmar.HouseSettings

// A scrolling page of modules under a DetailHeader with trailing controls, and an optional
// extra bar below the header. The modules stack 10 apart, and the stack hands that spacing down
// (HouseSettings.moduleStackSpacing) for captions and notes to take back.
EdgeScroll {
    id: root

    property string title
    property string subtitle
    // The modules, the header's trailing controls and the extra bar under the header.
    default property alias modules: stack.data
    property alias trailing: header.trailing
    property alias extraBar: extra.data

    indicators: ScrollBar.AsNeeded

    content: Item {
        objectName: "modulesFrame"
        width: root.width
        height: 8 + stack.height

        Column {
            id: stack
            objectName: "modules"
            x: 10
            y: 8
            width: Math.max(0, root.width - 20)
            spacing: 10
            HouseSettings.moduleStackSpacing: 10
        }
    }

    bar: Item {
        objectName: "barFrame"
        width: root.width
        height: 10 + barStack.height

        Column {
            id: barStack
            x: 10
            y: 10
            width: Math.max(0, root.width - 20)
            spacing: 8

            DetailHeader {
                id: header
                width: parent.width
                title: root.title
                subtitle: root.subtitle
            }

            Column {
                id: extra
                objectName: "extraBar"
                width: parent.width
                visible: children.length > 0
            }
        }
    }
}
