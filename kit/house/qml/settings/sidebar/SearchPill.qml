import QtQuick
import Pellmar.House
import Pellmar.HouseSettings

// The settings kit's search field: a flat 32-high capsule with a magnifying glass, a bare text
// field on `text` with `prompt` as its placeholder, and a clear button only while there is
// text. Clearing leaves the focus where it was. While the field has the keyboard focus a soft
// accent ring lies around the pill, wholly outside it; unfocused the ring is there but clear,
// so nothing moves with the focus.
Item {
    id: root

    property string text
    property string prompt: qsTr("Search")

    readonly property bool focused: field.activeFocus
    readonly property alias field: field

    function clear() {
        root.text = ""
    }

    implicitWidth: 220
    implicitHeight: 32
    height: 32

    HouseModule {
        objectName: "surface"
        anchors.fill: parent
        radius: height / 2
        hovering: false
        pressed: false
        lifted: false
    }

    // The stroke is 3.5 wide with its middle 1.75 outside the pill: the ring's inner edge lies
    // on the pill's outline. A Rectangle draws its border inside, so it reaches 3.5 out.
    Rectangle {
        objectName: "ring"
        anchors.fill: parent
        anchors.margins: -3.5
        radius: height / 2
        color: "transparent"
        border.width: 3.5
        border.color: House.accent
        opacity: root.focused ? 0.5 : 0
        Behavior on opacity {
            NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
        }
    }

    Row {
        id: line
        x: 12
        width: Math.max(0, root.width - 24)
        height: parent.height
        spacing: 8

        HouseSymbol {
            id: glass
            anchors.verticalCenter: parent.verticalCenter
            name: "magnifyingglass"
            size: 12
            color: House.inkSecondary
        }

        TextInput {
            id: field
            objectName: "field"
            anchors.verticalCenter: parent.verticalCenter
            width: Math.max(0, line.width - glass.width - line.spacing
                               - (clearButton.visible ? clearButton.width + line.spacing : 0))
            text: root.text
            onTextChanged: if (root.text !== text) root.text = text
            clip: true
            font.pixelSize: 13
            color: House.ink
            selectByMouse: true

            Text {
                objectName: "placeholder"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: field.text.length === 0
                text: root.prompt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: field.font
                color: House.inkSecondary
            }
        }

        Item {
            id: clearButton
            objectName: "clear"
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            height: 14
            opacity: root.text.length > 0 ? 1 : 0
            visible: opacity > 0

            Accessible.role: Accessible.Button
            Accessible.name: qsTr("Clear the search")
            Accessible.onPressAction: root.clear()

            Behavior on opacity {
                NumberAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
            }

            HouseSymbol {
                anchors.centerIn: parent
                name: "xmark.circle.fill"
                size: 13
                color: House.inkSecondary
            }

            TapHandler {
                gesturePolicy: TapHandler.ReleaseWithinBounds
                onTapped: root.clear()
            }
        }
    }
}
