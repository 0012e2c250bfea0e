import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The one-row banner of the results card when new copies are not being saved, with the remedy
// in place: the engine's problem, capture paused by the user, a copy waiting to be read, or
// reading copies refused.
// Which kind shows is PanelCards' choice; the banner draws it and runs its buttons.
Item {
    id: root

    required property PanelCards cards
    // "problem", "paused", "pending" or "denied".
    required property string kind

    readonly property bool paused: kind === "paused"
    implicitHeight: 62

    Rectangle {
        objectName: "wash"
        anchors.fill: parent
        color: root.paused ? GlassStyle.warningWash : "transparent"
    }

    // The badge, the texts and the buttons, 12 apart.
    Item {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 14

        Rectangle {
            id: badge
            objectName: "badge"
            width: 34
            height: 34
            anchors.verticalCenter: parent.verticalCenter
            radius: 17
            color: root.paused ? GlassStyle.warningFill : GlassStyle.accentFill

            LineSymbol {
                objectName: "badgeSymbol"
                anchors.centerIn: parent
                name: root.cards.bannerSymbol
                size: 13
                color: root.paused ? GlassStyle.warningText : GlassStyle.accentText
            }
        }

        Column {
            anchors.left: badge.right
            anchors.leftMargin: 12
            anchors.right: buttons.left
            anchors.rightMargin: buttons.width > 0 ? 12 : 0
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                objectName: "bannerTitle"
                width: parent.width
                text: root.cards.bannerTitle
                textFormat: Text.PlainText
                // The problem's sentence is the whole banner: it wraps rather than losing its end.
                wrapMode: root.kind === "problem" ? Text.Wrap : Text.NoWrap
                maximumLineCount: root.kind === "problem" ? 3 : 1
                elide: Text.ElideRight
                font.pixelSize: 14
                font.weight: Font.DemiBold
                color: GlassStyle.primaryText
            }
            Text {
                objectName: "bannerMessage"
                visible: text !== ""
                width: parent.width
                text: root.cards.bannerMessage
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font.pixelSize: 13
                color: GlassStyle.tertiaryText
            }
        }

        Row {
            id: buttons
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12

            MenuButton {
                objectName: "pauseMenu"
                visible: root.paused
                anchors.verticalCenter: parent.verticalCenter
                implicitHeight: 32
                implicitWidth: pauseRow.implicitWidth + 28
                items: function() {
                    return root.cards.bannerPauseMenu().map(entry => ({
                        title: entry.title, action: () => root.cards.choosePause(entry.key)
                    }))
                }

                background: Rectangle {
                    radius: height / 2
                    color: GlassStyle.controlFill
                }
                contentItem: Item {
                    Row {
                        id: pauseRow
                        anchors.centerIn: parent
                        spacing: 7
                        Text {
                            anchors.verticalCenter: parent.verticalCenter
                            text: "Pause Longer"
                            textFormat: Text.PlainText
                            font: GlassStyle.menuFont
                            color: GlassStyle.primaryText
                        }
                        LineSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "chevron.down"
                            size: 10
                            color: GlassStyle.primaryText
                        }
                    }
                }
            }
            PanelButton {
                objectName: "resume"
                visible: root.paused
                anchors.verticalCenter: parent.verticalCenter
                title: "Resume"
                primary: true
                onClicked: root.cards.resume()
            }
            PanelButton {
                objectName: "openSettings"
                visible: root.kind === "pending" || root.kind === "denied"
                anchors.verticalCenter: parent.verticalCenter
                title: "Open Settings"
                primary: root.kind === "denied"
                onClicked: root.cards.openSettings()
            }
            PanelButton {
                objectName: "addCopied"
                visible: root.kind === "pending"
                anchors.verticalCenter: parent.verticalCenter
                title: "Add What’s Copied"
                primary: true
                onClicked: root.cards.capturePending()
            }
        }
    }

    Rectangle {
        objectName: "topHairline"
        width: parent.width
        height: GlassStyle.hairline
        color: GlassStyle.separator
    }
}
