import QtQuick
import Pellmar.House
import Pellmar.Library
import Pellmar.Welcome

// The welcome card's content: the step's body, at least 24 points of room, and the footer ("Back"
// on every step but the first, then the step's own buttons), padded 56 at the top, 44 at the
// sides and 26 at the bottom, as wide as the step asks and at least as high; the step dots lie
// over its top edge. Its size is reported through `measured` each time it changes.
Item {
    id: root

    required property QtObject welcome
    required property QtObject controller

    signal measured(double width, double height)

    readonly property real topPadding: 56
    readonly property real sidePadding: 44
    readonly property real bottomPadding: 26

    implicitWidth: root.welcome.cardSize.width
    implicitHeight: Math.max(root.welcome.cardSize.height,
                             topPadding + body.height + 24 + footer.height + bottomPadding)
    width: implicitWidth
    height: implicitHeight

    onWidthChanged: root.measured(width, height)
    onHeightChanged: root.measured(width, height)
    Component.onCompleted: root.measured(width, height)

    function act(action) {
        root.controller[action]()
    }

    VaviWelcomeDots {
        objectName: "dots"
        anchors.top: parent.top
        anchors.topMargin: 20
        anchors.horizontalCenter: parent.horizontalCenter
        current: root.welcome.step
    }

    // The step's own view; each step's body comes with its own building blocks.
    Item {
        id: body
        objectName: "body"
        x: root.sidePadding
        y: root.topPadding
        width: root.width - 2 * root.sidePadding
        height: childrenRect.height
    }

    Row {
        id: footer
        objectName: "footer"
        x: root.sidePadding
        width: root.width - 2 * root.sidePadding
        y: root.height - root.bottomPadding - height
        height: 32
        spacing: 8
        layoutDirection: Qt.RightToLeft

        Repeater {
            model: root.welcome.footerButtons.slice().reverse()

            HouseWelcomeButton {
                required property var modelData

                objectName: "button:" + modelData.title
                text: modelData.title
                prominent: modelData.style === "primary"
                onClicked: root.act(modelData.action)
            }
        }
    }

    HouseWelcomeButton {
        objectName: "button:Back"
        visible: root.welcome.showsBack
        x: root.sidePadding
        y: footer.y
        text: qsTr("Back")
        onClicked: root.controller.back()
    }
}
