import QtQuick

// A button whose whole label, background included, shows at 0.72 while pressed; no animation.
// Made of plain items, so a view of buttons loads no Controls: `background` and `contentItem`
// fill it, `clicked` runs on a release over it, and `hovered` follows the pointer when
// `hoverEnabled`. A `toolTip`, when given, shows after the pointer rests on the button a while;
// its popup is made the first time, so the Controls it needs load only then.
Item {
    id: root

    property Item background: null
    property Item contentItem: null
    property string text
    property bool hoverEnabled: false
    property string toolTip
    property int toolTipDelay: 600
    readonly property bool hovered: hoverEnabled && area.containsMouse
    readonly property bool pressed: area.containsPress
    readonly property bool down: pressed
    readonly property real implicitBackgroundWidth: background !== null ? background.implicitWidth : 0
    readonly property real implicitBackgroundHeight: background !== null ? background.implicitHeight : 0
    readonly property real implicitContentWidth: contentItem !== null ? contentItem.implicitWidth : 0
    readonly property real implicitContentHeight: contentItem !== null ? contentItem.implicitHeight : 0

    signal clicked()

    opacity: pressed ? 0.72 : 1
    implicitWidth: Math.max(implicitBackgroundWidth, implicitContentWidth)
    implicitHeight: Math.max(implicitBackgroundHeight, implicitContentHeight)
    Accessible.role: Accessible.Button
    // A button is read out by its text; one drawn with a symbol alone by what its tool tip
    // says, and one whose label is an item of its own by that label's words.
    Accessible.name: text !== "" ? text
                   : toolTip !== "" ? toolTip
                   : contentItem !== null && contentItem.title !== undefined ? contentItem.title
                   : contentItem !== null && contentItem.text !== undefined ? contentItem.text : ""
    Accessible.onPressAction: clicked()

    function place(item, z) {
        if (item === null)
            return
        item.parent = root
        item.z = z
        item.anchors.fill = root
    }
    onBackgroundChanged: place(background, -1)
    onContentItemChanged: place(contentItem, 0)
    Component.onCompleted: {
        place(background, -1)
        place(contentItem, 0)
    }

    MouseArea {
        id: area
        anchors.fill: parent
        // Below the label, as a control's own handling is: a label's part that takes the
        // pointer itself keeps it.
        z: -2
        hoverEnabled: root.hoverEnabled
        containmentMask: root.containmentMask
        onClicked: root.clicked()
    }

    Loader {
        id: tip
        active: false
        source: "HoverToolTip.qml"
    }
    onHoveredChanged: {
        if (hovered && toolTip !== "")
            tip.active = true
    }
}
