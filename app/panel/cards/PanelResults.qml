import QtQuick
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// The panel's results card: a header with the filter pills (the action categories in actions
// mode) and the count line, the capture banner when one applies in browse mode, a hairline and
// the main area: the action list with its preview (A), the result list with the preview column
// (B), or the empty state (C). Every choice is PanelCards'; the card keeps no state.
Item {
    id: root

    required property PanelCards cards
    required property PanelListModel listModel
    required property ViewPictures pictures
    required property PreviewMaker previews
    property bool translucent: true
    // The preview column waits while this holds (the panel's first frame).
    property bool holdsPreview: false
    // The separators' width: whole device pixels.
    readonly property real hairline: GlassStyle.hairline

    PanelGlass {
        anchors.fill: parent
        cornerRadius: GlassStyle.resultsCardRadius
        translucent: root.translucent

        Column {
            anchors.fill: parent

            Item {
                objectName: "header"
                x: 12
                width: parent.width - 24
                height: 48

                Row {
                    id: pills
                    objectName: "pills"
                    anchors.verticalCenter: parent.verticalCenter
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
                    anchors.left: pills.right
                    anchors.leftMargin: 2 + 8
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    horizontalAlignment: Text.AlignRight
                    rightPadding: 6
                    text: root.cards.countLine
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: GlassStyle.noteFont
                    color: root.cards.countIsNotice ? GlassStyle.accentText : GlassStyle.tertiaryText
                    Behavior on color {
                        ColorAnimation { duration: PellmarMotion.quick.duration; easing: PellmarMotion.quick.easing }
                    }
                }
            }

            Loader {
                id: banner
                objectName: "banner"
                width: parent.width
                active: root.cards.banner !== ""
                visible: active
                height: active ? 62 : 0
                sourceComponent: PanelBanner {
                    cards: root.cards
                    kind: root.cards.banner
                }
            }

            Rectangle {
                objectName: "hairline"
                width: parent.width
                height: root.hairline
                color: GlassStyle.separator
            }

            Loader {
                id: main
                objectName: "mainArea"
                width: parent.width
                // The rest of the card below the header, the banner and the hairline.
                height: parent.height - 48 - (banner.active ? 62 : 0) - root.hairline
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
                color: GlassStyle.separator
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
                color: GlassStyle.separator
            }
            Loader {
                objectName: "previewColumn"
                active: root.cards.showsPreview && !root.holdsPreview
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

    // The action preview and the paste stack load by their addresses when first shown, so the
    // panel's first show loads none of what they are made of.
    Component {
        id: actionPreview
        Loader {
            Component.onCompleted: setSource("PanelActionPreview.qml", {
                model: root.cards.panelModel, previews: root.previews, perform: effect => root.cards.perform(effect)
            })
        }
    }

    Component {
        id: stackPreview
        Loader {
            Component.onCompleted: setSource("PanelStackPreview.qml", {
                model: root.cards.panelModel, engine: root.cards.engine, perform: effect => root.cards.perform(effect)
            })
        }
    }

    // The selected copy: root.cards.selectedID names it. It loads by its address too: the first
    // frame goes out without it, so the view's own load need not wait for the files it is made of.
    Component {
        id: preview
        Loader {
            Component.onCompleted: setSource("PreviewPane.qml", {
                objectName: "preview", model: root.cards.panelModel, previews: root.previews
            })
        }
    }

    // C: nothing to list.
    Component {
        id: emptyState
        PanelEmptyState { model: root.cards.panelModel; engine: root.cards.engine }
    }
}
