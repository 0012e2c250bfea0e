import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// The selected copy's four icon controls on a capsule: pin or unpin, the pinboards menu (a
// check before each board that holds the copy; choosing one takes it off, else puts it on the
// end; "New Pinboard"), share while the desktop can, and forget.
Item {
    id: root

    required property LibraryDetailModel detail

    implicitWidth: controls.implicitWidth + 4
    implicitHeight: controls.implicitHeight + 4

    Rectangle {
        objectName: "shadow"
        anchors.fill: parent
        anchors.topMargin: 1
        anchors.bottomMargin: -1
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.06)
    }
    Rectangle {
        objectName: "capsule"
        anchors.fill: parent
        radius: height / 2
        color: AppStyle.capsuleFill
        border.width: 0.5
        border.color: AppStyle.capsuleStroke
    }

    Row {
        id: controls
        x: 2
        y: 2

        Control {
            objectName: "pin"
            symbol: root.detail.pinned ? "pin.fill" : "pin"
            tint: root.detail.pinned ? AppStyle.orange : AppStyle.inkSecondary
            help: KeyCaption.text(root.detail.pinned ? "Unpin (⌘P)" : "Pin (⌘P)")
            onClicked: root.detail.togglePin()
        }
        MenuButton {
            id: boards
            objectName: "boards"
            implicitWidth: 38
            implicitHeight: 30
            hoverEnabled: true
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: "Add to Pinboard"
            Accessible.name: "Add to Pinboard"
            contentItem: Item {
                LineSymbol {
                    anchors.centerIn: parent
                    name: "rectangle.stack.badge.plus"
                    size: 14
                    color: AppStyle.inkSecondary
                }
            }
            items: function () {
                const entries = []
                const all = root.detail.toolbarBoards()
                for (let i = 0; i < all.length; ++i) {
                    const id = all[i].id
                    entries.push({ title: all[i].title, action: function () { root.detail.toggleBoard(id) } })
                }
                if (all.length > 0)
                    entries.push({ title: "" })
                entries.push({ title: "New Pinboard", action: function () { root.detail.addToNewPinboard() } })
                return entries
            }
        }
        Control {
            objectName: "share"
            visible: root.detail.canShare
            symbol: "square.and.arrow.up"
            help: "Share"
            onClicked: root.detail.share()
        }
        Control {
            objectName: "forget"
            symbol: "trash"
            help: KeyCaption.text("Forget This Copy (⌘⌫)")
            onClicked: root.detail.forget()
        }
    }

    component Control: PressFade {
        id: control
        property string symbol
        property color tint: AppStyle.inkSecondary
        property string help

        implicitWidth: 38
        implicitHeight: 30
        hoverEnabled: true
        ToolTip.visible: hovered
        ToolTip.delay: 600
        ToolTip.text: help
        Accessible.role: Accessible.Button
        Accessible.name: help
        contentItem: Item {
            LineSymbol {
                objectName: "symbol"
                anchors.centerIn: parent
                name: control.symbol
                size: 14
                color: control.tint
            }
        }
    }
}
