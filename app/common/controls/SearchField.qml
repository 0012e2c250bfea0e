import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Pellmar.Common

// The capsule search field of the library's windows: a magnifying glass, the text, and at the
// end the ⌘F hint while the text is empty, else a button that clears it. `fieldWidth` is its
// width; given `minWidth`, it may shrink down to that in a row and keeps its width before its
// flexible neighbours. `fieldFocused` follows the field's focus and focuses it when set.
Item {
    id: root

    property alias text: input.text
    property string prompt
    property real fieldWidth: 220
    // A number makes the field flexible; absent (undefined) keeps it exactly `fieldWidth`.
    property var minWidth
    property bool fieldFocused: false

    readonly property bool flexible: typeof minWidth === "number"
    // A minimum above the width would contradict the frame; the width wins.
    readonly property real shrinksTo: flexible ? Math.min(minWidth, fieldWidth) : fieldWidth

    implicitWidth: fieldWidth
    implicitHeight: 32
    Layout.preferredWidth: fieldWidth
    Layout.maximumWidth: fieldWidth
    Layout.minimumWidth: shrinksTo
    Layout.fillWidth: flexible

    onFieldFocusedChanged: {
        if (fieldFocused && !input.activeFocus)
            input.forceActiveFocus()
        else if (!fieldFocused && input.activeFocus)
            input.focus = false
    }

    Rectangle {
        objectName: "capsule"
        anchors.fill: parent
        radius: height / 2
        color: AppStyle.controlFill
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 7

        LineSymbol {
            objectName: "magnifyingGlass"
            name: "magnifyingglass"
            size: 12
            color: AppStyle.inkTertiary
        }
        TextInput {
            id: input
            objectName: "input"
            Layout.fillWidth: true
            clip: true
            selectByMouse: true
            font.pixelSize: 13
            color: AppStyle.ink
            selectionColor: AppStyle.focusTint
            selectedTextColor: AppStyle.ink
            onActiveFocusChanged: root.fieldFocused = activeFocus

            Text {
                objectName: "prompt"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                visible: input.text === "" && input.preeditText === ""
                text: root.prompt
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: input.font
                color: AppStyle.inkTertiary
            }
        }
        Text {
            objectName: "hint"
            visible: input.text === ""
            text: KeyCaption.text("⌘F")
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: AppStyle.inkTertiary
        }
        // Clears the text and leaves the focus where it is.
        T.AbstractButton {
            objectName: "clear"
            visible: input.text !== ""
            focusPolicy: Qt.NoFocus
            padding: 0
            implicitWidth: 12
            implicitHeight: 12
            Accessible.name: "Clear the search"
            contentItem: LineSymbol {
                name: "xmark.circle.fill"
                size: 12
                color: AppStyle.inkTertiary
            }
            onClicked: input.text = ""
        }
    }
}
