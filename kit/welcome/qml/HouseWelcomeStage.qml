import QtQuick
import Qt5Compat.GraphicalEffects
import Pellmar.House
import Pellmar.Welcome

// The content of a welcome window, back to front: glass (only with `glass`), the card, the
// content and an accessory in the top-left corner, clipped to the rounded outline. The content
// is laid out at no less than `heldSize`, centred across and hanging from the top, so while the
// window animates between two sizes it keeps one size and only slides (see HouseWelcomeResizer).
Item {
    id: root

    property real cornerRadius: HouseWelcome.cornerRadius
    property bool glass: false
    property Item card: defaultCard
    property Item content: null
    property Item accessory: null
    property size accessorySize: Qt.size(96, HouseWelcome.headerHeight)
    property size heldSize: Qt.size(0, 0)

    implicitWidth: HouseWelcomePalette.width
    implicitHeight: 400
    clip: true

    // The rounded clip needs a shader; the software renderer keeps the square one, where the
    // window's own shape rounds the corners.
    layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software && root.cornerRadius > 0
    layer.effect: OpacityMask {
        maskSource: Rectangle {
            width: root.width
            height: root.height
            radius: root.cornerRadius
        }
    }

    function layoutStage() {
        if (root.card) {
            root.card.x = 0
            root.card.y = 0
            root.card.width = root.width
            root.card.height = root.height
        }
        if (root.content) {
            const frame = HouseWelcome.stageContent(Qt.size(root.width, root.height), root.heldSize)
            // Only a changed frame is set, so the content is not laid out again for nothing.
            if (root.content.x !== frame.x || root.content.y !== frame.y
                    || root.content.width !== frame.width || root.content.height !== frame.height) {
                root.content.x = frame.x
                root.content.y = frame.y
                root.content.width = frame.width
                root.content.height = frame.height
            }
        }
        if (root.accessory) {
            const frame = HouseWelcome.stageAccessory(root.accessorySize)
            root.accessory.x = frame.x
            root.accessory.y = frame.y
            root.accessory.width = frame.width
            root.accessory.height = frame.height
        }
    }

    function adopt(item, slot) {
        if (item)
            item.parent = slot
        layoutStage()
    }

    onWidthChanged: layoutStage()
    onHeightChanged: layoutStage()
    onHeldSizeChanged: layoutStage()
    onCardChanged: adopt(card, cardSlot)
    onContentChanged: adopt(content, contentSlot)
    onAccessoryChanged: adopt(accessory, accessorySlot)
    onAccessorySizeChanged: layoutStage()
    Component.onCompleted: {
        adopt(card, cardSlot)
        adopt(content, contentSlot)
        adopt(accessory, accessorySlot)
    }

    HouseWelcomeCard {
        id: defaultCard
        cornerRadius: root.cornerRadius
        visible: root.card === defaultCard
    }

    HouseGlass {
        objectName: "glass"
        anchors.fill: parent
        visible: root.glass
        radius: root.cornerRadius
        shadow: false
    }

    Item {
        id: cardSlot
        objectName: "cardSlot"
        anchors.fill: parent
    }

    Item {
        id: contentSlot
        objectName: "contentSlot"
        anchors.fill: parent
    }

    Item {
        id: accessorySlot
        objectName: "accessorySlot"
        anchors.fill: parent
    }
}
