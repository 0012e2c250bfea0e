import QtQuick
import Pellmar.Panel
import Pellmar.Common

// What the panel shows in place of an empty list: the engine's problem while copies are not
// kept, the first run, a search that found nothing, or a filter that leaves nothing; the last two with buttons that widen or clear the search.
// Which face and which texts is PanelEmptyStateModel's choice over the panel model.
Item {
    id: root
    objectName: "emptyState"

    // The VaviPanelModel.
    required property QtObject model
    // The VaviEngine; the choice reads it through the panel model.
    property QtObject engine
    readonly property alias choice: facts

    PanelEmptyStateModel {
        id: facts
        panelModel: root.model
    }

    // Centred down the face; the gaps below the tile and the disc and above the message, the
    // hints and the buttons are spacers that show with what they part.
    Column {
        objectName: "face"
        anchors.centerIn: parent
        width: Math.max(0, Math.min(root.width - 160, 440))

        // The first run's tile.
        Item {
            id: tile
            objectName: "tile"
            visible: facts.face === "firstRun"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 72
            height: 72

            Rectangle {
                anchors.fill: parent
                anchors.topMargin: 8
                anchors.bottomMargin: -8
                radius: 17
                color: Qt.rgba(30 / 255, 30 / 255, 70 / 255, 0.08)
            }
            Rectangle {
                anchors.fill: parent
                radius: 17
                antialiasing: true
                color: GlassStyle.emptyIconFill
                border.width: GlassStyle.hairline
                border.color: Qt.rgba(0, 0, 0, 0.08)
                LineSymbol {
                    anchors.centerIn: parent
                    name: "list.clipboard"
                    size: 30
                    color: GlassStyle.primaryText
                }
            }
        }

        Item { visible: tile.visible; width: 1; height: 18 }

        // The icon disc of the other faces.
        Rectangle {
            id: disc
            objectName: "disc"
            visible: facts.face !== "firstRun"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 60
            height: 60
            radius: 30
            color: GlassStyle.controlFill
            LineSymbol {
                objectName: "discSymbol"
                anchors.centerIn: parent
                name: facts.face === "firstRun" ? "" : facts.symbol
                size: 25
                color: GlassStyle.tertiaryText
            }
        }

        Item { visible: disc.visible; width: 1; height: 16 }

        Text {
            objectName: "title"
            width: parent.width
            text: facts.title
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: facts.face === "noMatch" ? 2 : 100
            elide: Text.ElideRight
            font: GlassStyle.emptyTitleFont
            color: GlassStyle.primaryText
        }

        Item { width: 1; height: 6 }

        Text {
            objectName: "message"
            width: parent.width
            text: facts.message
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            lineHeightMode: Text.FixedHeight
            lineHeight: Math.ceil(messageMetrics.height) + 3
            font: GlassStyle.emptyBodyFont
            color: GlassStyle.tertiaryText
            FontMetrics {
                id: messageMetrics
                font: GlassStyle.emptyBodyFont
            }
        }

        Item { visible: hints.visible; width: 1; height: 22 }

        // The first run's key hints.
        Row {
            id: hints
            objectName: "hints"
            visible: facts.face === "firstRun"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 18

            Repeater {
                model: [
                    { keys: ["⌘", "1–9"], label: "paste the first nine" },
                    { keys: ["⇧", "↩"], label: "plain text" },
                    { keys: ["⌘", "K"], label: "actions" },
                ]
                delegate: Row {
                    required property var modelData
                    spacing: 7
                    Row {
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 4
                        Repeater {
                            model: modelData.keys
                            delegate: KeyCap {
                                required property string modelData
                                text: modelData
                            }
                        }
                    }
                    Text {
                        objectName: "hintLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: modelData.label
                        textFormat: Text.PlainText
                        font.pixelSize: 13
                        color: GlassStyle.tertiaryText
                    }
                }
            }
        }

        Item { visible: buttons.visible; width: 1; height: 20 }

        Row {
            id: buttons
            objectName: "buttons"
            visible: facts.face === "noMatch" || facts.face === "filter"
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 8

            PanelButton {
                objectName: "searchAll"
                visible: facts.face === "noMatch" && facts.offersSearchAll
                title: "Search All"
                primary: true
                onClicked: facts.searchAll()
            }
            PanelButton {
                objectName: "clearSearch"
                visible: facts.face === "noMatch"
                title: "Clear Search"
                primary: !facts.offersSearchAll
                onClicked: facts.clearSearch()
            }
            PanelButton {
                objectName: "showAll"
                visible: facts.face === "filter"
                title: "Show All"
                primary: true
                onClicked: facts.showAll()
            }
        }
    }
}
