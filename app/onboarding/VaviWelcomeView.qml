import QtQuick
import Pellmar.House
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
        clipboardAllowed: root.welcome.clipboardAllowed
    }

    // The step's own view, made anew each time its step comes on screen.
    Loader {
        id: body
        objectName: "body"
        x: root.sidePadding
        y: root.topPadding
        width: root.width - 2 * root.sidePadding
        height: item ? item.implicitHeight : 0
        sourceComponent: [hello, accessibility, clipboard, tryIt, done][root.welcome.step] ?? null
    }

    Component {
        id: hello
        WelcomeHello {
            objectName: "hello"
            welcome: root.welcome
        }
    }
    Component {
        id: accessibility
        WelcomeAccessibility {
            objectName: "accessibility"
            welcome: root.welcome
        }
    }
    Component {
        id: clipboard
        WelcomeClipboard {
            objectName: "clipboard"
            welcome: root.welcome
        }
    }
    Component {
        id: tryIt
        WelcomeTryIt {
            objectName: "tryIt"
            welcome: root.welcome
            controller: root.controller
        }
    }
    Component {
        id: done
        WelcomeDone {
            objectName: "done"
            welcome: root.welcome
        }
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

            WelcomeButton {
                required property var modelData

                objectName: "button:" + modelData.title
                title: modelData.title
                style: modelData.style
                onClicked: root.act(modelData.action)
            }
        }
    }

    WelcomeButton {
        objectName: "button:Back"
        visible: root.welcome.showsBack
        x: root.sidePadding
        y: footer.y
        title: qsTr("Back")
        style: "ghost"
        onClicked: root.controller.back()
    }
}
