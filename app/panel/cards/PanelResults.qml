import QtQuick
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Panel

// The panel's results card: a header with the filter pills (the action categories in actions
// mode) and the count line, the capture banner when one applies in browse mode, a hairline and
// the main area: the action list with its preview (A), the result list with the preview column
// (B), or the empty state (C). Every choice is PanelCards'; the card keeps no state.
Item {
    id: root

    required property PanelCards cards
    required property PanelListModel listModel
    required property PanelPictures pictures
    required property PreviewMaker previews
    property bool translucent: true
    // The separators' width: whole device pixels.
    readonly property real hairline: PanelStyle.hairline

    PanelGlass {
        anchors.fill: parent
        cornerRadius: PanelStyle.resultsCardRadius
        translucent: root.translucent

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            RowLayout {
                objectName: "header"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                spacing: 2

                Row {
                    objectName: "pills"
                    Layout.alignment: Qt.AlignVCenter
                    spacing: 2
                    Repeater {
                        model: root.cards.pills
                        PanelPill {
                            required property var modelData
                            objectName: "pill_" + modelData.key
                            anchors.verticalCenter: parent.verticalCenter
                            title: modelData.title
                            symbol: modelData.symbol
                            isOn: modelData.isOn
                            onClicked: root.cards.choosePill(modelData.key)
                        }
                    }
                }
                // The count line takes the room the pills leave and no more, so a long notice
                // elides there instead of widening the header and the card with it.
                Text {
                    objectName: "countLine"
                    Layout.alignment: Qt.AlignVCenter
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    Layout.leftMargin: 8
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: root.cards.countLine
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: PanelStyle.noteFont
                    color: root.cards.countIsNotice ? PanelStyle.accentText : PanelStyle.tertiaryText
                    Behavior on color {
                        ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
                    }
                }
            }

            Loader {
                objectName: "banner"
                Layout.fillWidth: true
                active: root.cards.banner !== ""
                visible: active
                Layout.preferredHeight: active ? 62 : 0
                sourceComponent: PanelBanner {
                    cards: root.cards
                    kind: root.cards.banner
                }
            }

            Rectangle {
                objectName: "hairline"
                Layout.fillWidth: true
                Layout.preferredHeight: root.hairline
                color: PanelStyle.separator
            }

            Loader {
                id: main
                objectName: "mainArea"
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: root.cards.mainArea === "actions" ? areaActions
                               : root.cards.mainArea === "results" ? areaResults
                               : emptyState
            }
        }
    }

    // A: the action list, with the preview of the selected action beside it.
    Component {
        id: areaActions
        Row {
            objectName: "areaActions"
            Loader {
                objectName: "actionListSlot"
                width: root.cards.showsPreview ? root.cards.listWidth : parent.width
                height: parent.height
                sourceComponent: actionList
            }
            Rectangle {
                objectName: "columnHairline"
                visible: root.cards.showsPreview
                width: root.hairline
                height: parent.height
                color: PanelStyle.separator
            }
            Loader {
                objectName: "actionPreviewSlot"
                active: root.cards.showsPreview
                visible: active
                width: parent.width - root.cards.listWidth - root.hairline
                height: parent.height
                sourceComponent: actionPreview
            }
        }
    }

    // B: the result list, with the paste stack or the selected copy beside it.
    Component {
        id: areaResults
        Row {
            objectName: "areaResults"
            PanelList {
                objectName: "resultList"
                width: root.cards.showsPreview ? root.cards.listWidth : parent.width
                height: parent.height
                listModel: root.listModel
                pictures: root.pictures
            }
            Rectangle {
                objectName: "columnHairline"
                visible: root.cards.showsPreview
                width: root.hairline
                height: parent.height
                color: PanelStyle.separator
            }
            Loader {
                objectName: "previewColumn"
                active: root.cards.showsPreview
                visible: active
                width: parent.width - root.cards.listWidth - root.hairline
                height: parent.height
                sourceComponent: root.cards.previewColumn === "stack" ? stackPreview
                               : root.cards.previewColumn === "copy" ? preview
                               : null
            }
        }
    }

    // The views of the action list, the previews and the empty state plug in below; until
    // they exist each slot holds a named placeholder.

    Component {
        id: actionList
        PanelActionList { model: root.cards.panelModel; perform: effect => root.cards.perform(effect) }
    }

    Component {
        id: actionPreview
        PanelActionPreview { model: root.cards.panelModel; previews: root.previews; perform: effect => root.cards.perform(effect) }
    }

    Component {
        id: stackPreview
        PanelStackPreview { model: root.cards.panelModel; engine: root.cards.engine; perform: effect => root.cards.perform(effect) }
    }

    // The selected copy: root.cards.selectedID names it.
    Component {
        id: preview
        PreviewPane {
            objectName: "preview"
            model: root.cards.panelModel
            previews: root.previews
        }
    }

    // C: nothing to list.
    Component {
        id: emptyState
        PanelEmptyState { model: root.cards.panelModel; engine: root.cards.engine }
    }
}
