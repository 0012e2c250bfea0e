import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The panel's search card: a 58-high glass capsule with a magnifying glass, at most one token
// (the copy the action list acts on, or the time word), the search field and one trailing
// control (Back, the paste-stack count, the pause menu or the application menu). Every choice
// is PanelCards'; typing goes to the query, or to the action query in actions mode.
Item {
    id: root

    required property PanelCards cards
    property bool translucent: true

    readonly property alias field: field

    function focusField() {
        field.forceActiveFocus()
    }

    // PanelCards' entries as a menu button takes them: a choice calls `choose` with its key.
    function menuEntries(entries, choose) {
        return entries.map(entry => entry.key === "" ? { title: "", action: null }
                                                     : { title: entry.title, action: () => choose(entry.key) })
    }

    PanelGlass {
        anchors.fill: parent
        cornerRadius: GlassStyle.searchCardRadius
        translucent: root.translucent

        // The magnifier, the middle and the trailing control, 12 apart.
        Item {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 12

            LineSymbol {
                id: magnifier
                objectName: "magnifier"
                width: 21
                anchors.verticalCenter: parent.verticalCenter
                name: "magnifyingglass"
                size: 19
                color: GlassStyle.secondaryText
            }

            // The token, if any, and the field, 10 apart.
            Item {
                objectName: "middle"
                anchors.left: magnifier.right
                anchors.leftMargin: 12
                anchors.right: trailing.left
                anchors.rightMargin: trailing.width > 0 ? 12 : 0
                anchors.top: parent.top
                anchors.bottom: parent.bottom

                Row {
                    id: tokens
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 10

                    // The copy the action list acts on: shown, never clicked.
                    Rectangle {
                        id: chip
                        objectName: "chip"
                        visible: root.cards.token === "chip"
                        anchors.verticalCenter: parent.verticalCenter
                        height: 32
                        width: chipRow.implicitWidth + 18
                        radius: height / 2
                        color: GlassStyle.controlFill

                        Row {
                            id: chipRow
                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 7

                            LineSymbol {
                                objectName: "chipSymbol"
                                anchors.verticalCenter: parent.verticalCenter
                                name: root.cards.chipSymbol
                                size: 13
                                color: GlassStyle.secondaryText
                            }
                            Text {
                                objectName: "chipTitle"
                                anchors.verticalCenter: parent.verticalCenter
                                width: Math.min(implicitWidth, 260)
                                text: root.cards.chipTitle
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                wrapMode: Text.NoWrap
                                elide: Text.ElideRight
                                font.pixelSize: 15
                                font.weight: Font.Medium
                                color: GlassStyle.primaryText
                            }
                            LineSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.right"
                                size: 11
                                color: GlassStyle.secondaryText
                            }
                        }
                    }

                    // The time word: a click takes it out of the search and keeps the query.
                    PressFade {
                        id: timeWord
                        objectName: "timeWordToken"
                        visible: root.cards.token === "timeWord"
                        anchors.verticalCenter: parent.verticalCenter
                        implicitHeight: 30
                        implicitWidth: timeWordRow.implicitWidth + 20
                        hoverEnabled: true
                        toolTip: "Remove the time word"
                        onClicked: root.cards.clearTimeWord()

                        background: Rectangle {
                            radius: height / 2
                            color: GlassStyle.accentFill
                        }
                        contentItem: Item {
                            Row {
                                id: timeWordRow
                                x: 9
                                anchors.verticalCenter: parent.verticalCenter
                                spacing: 6

                                LineSymbol {
                                    anchors.verticalCenter: parent.verticalCenter
                                    name: "calendar"
                                    size: 13
                                    color: GlassStyle.accentText
                                }
                                Text {
                                    objectName: "timeWordText"
                                    anchors.verticalCenter: parent.verticalCenter
                                    text: root.cards.timeWordText
                                    textFormat: Text.PlainText
                                    font.pixelSize: 15
                                    font.weight: Font.Medium
                                    color: GlassStyle.accentText
                                }
                            }
                        }
                    }
                }

                Item {
                    anchors.left: tokens.right
                    anchors.leftMargin: tokens.width > 0 ? 10 : 0
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.bottom: parent.bottom

                    TextInput {
                        id: field
                        objectName: "field"
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.cards.fieldText
                        font: GlassStyle.searchFont
                        color: GlassStyle.primaryText
                        selectionColor: GlassStyle.searchTint
                        selectedTextColor: GlassStyle.selectedText
                        cursorDelegate: Rectangle {
                            width: 2
                            color: GlassStyle.searchTint
                            visible: field.cursorVisible
                        }
                        selectByMouse: true
                        clip: true
                        inputMethodHints: Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase
                        onTextEdited: root.cards.setFieldText(text)
                    }
                    Text {
                        objectName: "prompt"
                        anchors.fill: field
                        visible: field.text === ""
                        text: root.cards.prompt
                        textFormat: Text.PlainText
                        font: GlassStyle.searchFont
                        color: GlassStyle.tertiaryText
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }
            }

            // Exactly one trailing control.
            Row {
                id: trailing
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter

                PressFade {
                    objectName: "back"
                    visible: root.cards.trailing === "back"
                    Accessible.role: Accessible.Button
                    Accessible.name: "Back"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 34
                    implicitWidth: backRow.implicitWidth + 24
                    onClicked: root.cards.back()

                    background: Rectangle {
                        radius: height / 2
                        color: GlassStyle.controlFill
                    }
                    contentItem: Item {
                        Row {
                            id: backRow
                            anchors.centerIn: parent
                            spacing: 8
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "esc"
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                font.weight: Font.Medium
                                opacity: 0.72
                                color: GlassStyle.secondaryText
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: "Back"
                                textFormat: Text.PlainText
                                font: GlassStyle.chipFont
                                color: GlassStyle.secondaryText
                            }
                        }
                    }
                }

                Rectangle {
                    objectName: "stackPill"
                    visible: root.cards.trailing === "stack"
                    anchors.verticalCenter: parent.verticalCenter
                    height: 34
                    width: stackRow.implicitWidth + 22
                    radius: height / 2
                    color: GlassStyle.accentFill

                    Row {
                        id: stackRow
                        x: 10
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 6
                        LineSymbol {
                            anchors.verticalCenter: parent.verticalCenter
                            name: "square.stack"
                            size: 13
                            color: GlassStyle.accentText
                        }
                        Text {
                            objectName: "stackText"
                            anchors.verticalCenter: parent.verticalCenter
                            text: root.cards.stackText
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            font.weight: Font.DemiBold
                            color: GlassStyle.accentText
                        }
                    }
                }

                MenuButton {
                    objectName: "pauseMenu"
                    visible: root.cards.trailing === "pause"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 34
                    implicitWidth: pauseRow.implicitWidth + 24
                    items: function() { return root.menuEntries(root.cards.pauseMenu(), root.cards.choosePause) }

                    background: Rectangle {
                        radius: height / 2
                        color: GlassStyle.warningFill
                    }
                    contentItem: Item {
                        Row {
                            id: pauseRow
                            x: 11
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            LineSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "pause"
                                size: 11
                                color: GlassStyle.warningText
                            }
                            Text {
                                objectName: "pauseLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.cards.pauseLabel
                                textFormat: Text.PlainText
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: GlassStyle.warningText
                            }
                        }
                    }
                }

                MenuButton {
                    id: appMenu
                    objectName: "appMenu"
                    visible: root.cards.trailing === "apps"
                    anchors.verticalCenter: parent.verticalCenter
                    implicitHeight: 34
                    implicitWidth: appRow.implicitWidth + 22
                    items: function() { return root.menuEntries(root.cards.appMenu(), root.cards.chooseApp) }
                    text: appLabel.text

                    readonly property color foreground: root.cards.appFiltered ? GlassStyle.accentText
                                                                               : GlassStyle.secondaryText
                    background: Rectangle {
                        objectName: "appMenuCapsule"
                        radius: height / 2
                        color: root.cards.appFiltered ? GlassStyle.accentFill : GlassStyle.controlFill
                    }
                    contentItem: Item {
                        Row {
                            id: appRow
                            x: 12
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 6
                            Text {
                                id: appLabel
                                objectName: "appLabel"
                                anchors.verticalCenter: parent.verticalCenter
                                text: root.cards.appLabel
                                textFormat: Text.PlainText
                                maximumLineCount: 1
                                font: GlassStyle.chipFont
                                color: appMenu.foreground
                            }
                            LineSymbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: "chevron.down"
                                size: 10
                                color: appMenu.foreground
                            }
                        }
                    }
                }
            }
        }
    }
}
