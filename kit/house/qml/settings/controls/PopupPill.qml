import QtQuick
import QtQuick.Controls
import Pellmar.House
import Pellmar.HouseSettings

// The settings kit's choice: a flat 30-high capsule with the current choice's title and an
// up-and-down chevron, which opens a menu of `options` ([{ value, title }], in order) below
// itself with a check mark at every item whose value is the `selection`. Choosing an item sets
// `selection`. A selection no option has shows the chevron alone and checks nothing.
Item {
    id: root

    property var selection
    property var options: []

    readonly property bool hovering: hover.hovered
    readonly property int selectedIndex: {
        const list = root.options || []
        for (let i = 0; i < list.length; ++i) {
            if (list[i] && list[i].value === root.selection)
                return i
        }
        return -1
    }
    readonly property string currentTitle: selectedIndex >= 0 ? String(options[selectedIndex].title ?? "") : ""
    readonly property alias menu: menu

    function choose(value) {
        root.selection = value
    }

    implicitWidth: line.implicitWidth + 14 + 12
    implicitHeight: 30
    width: implicitWidth
    height: 30

    Accessible.role: Accessible.ComboBox
    Accessible.name: root.currentTitle
    Accessible.onPressAction: menu.open()

    HouseModule {
        objectName: "surface"
        anchors.fill: parent
        radius: height / 2
        hovering: root.hovering
        pressed: false
        lifted: false
    }

    Row {
        id: line
        x: 14
        anchors.verticalCenter: parent.verticalCenter
        spacing: titleText.text.length > 0 ? 7 : 0

        Text {
            id: titleText
            objectName: "title"
            anchors.verticalCenter: parent.verticalCenter
            text: root.currentTitle
            textFormat: Text.PlainText
            maximumLineCount: 1
            font.pixelSize: 13
            color: House.ink
        }

        HouseSymbol {
            objectName: "chevron"
            anchors.verticalCenter: parent.verticalCenter
            name: "chevron.up.chevron.down"
            size: 9
            color: House.inkSecondary
        }
    }

    HoverHandler {
        id: hover
    }

    TapHandler {
        objectName: "tap"
        gesturePolicy: TapHandler.ReleaseWithinBounds
        onTapped: menu.opened ? menu.close() : menu.popup(root, 0, root.height)
    }

    Menu {
        id: menu
        objectName: "menu"

        Instantiator {
            model: root.options || []
            delegate: MenuItem {
                id: optionItem
                required property var modelData
                required property int index
                readonly property bool isSelected: modelData && modelData.value === root.selection
                objectName: "option" + index
                text: modelData ? String(modelData.title ?? "") : ""
                onTriggered: root.choose(modelData.value)
                contentItem: Row {
                    spacing: 6
                    HouseSymbol {
                        objectName: "check"
                        anchors.verticalCenter: parent.verticalCenter
                        name: "checkmark"
                        size: 12
                        color: House.ink
                        opacity: optionItem.isSelected ? 1 : 0
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: optionItem.text
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: House.ink
                    }
                }
            }
            onObjectAdded: (index, object) => menu.insertItem(index, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
