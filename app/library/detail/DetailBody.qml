import QtQuick
import QtQuick.Layouts
import Pellmar.Panel
import Pellmar.Library
import Pellmar.Common

// One selected copy in the detail pane, top to bottom: the kind line (what, from where, when),
// the title, the content in the form its kind takes (or, for a copy that looks sensitive, a
// notice until "Show"), the information cells two to a line, and the copy's actions. Made for
// one copy: the pane makes a new body for the next, so `revealed` starts over.
Item {
    id: root

    required property LibraryDetailModel detail
    // The window's UI state, which asks for the Actions menu; may be null.
    property QtObject ui: null
    // The person chose to see a sensitive copy's content.
    property bool revealed: false

    readonly property bool compact: DetailLayout.compact(width)
    readonly property real leadingInset: DetailLayout.leadingInset(width)
    readonly property real trailingInset: DetailLayout.trailingInset(width)
    readonly property real available: DetailLayout.available(width)
    readonly property bool stacked: DetailLayout.stacked(width)
    readonly property real gridSpacing: DetailLayout.gridSpacing(width)
    readonly property bool hidden: detail.sensitive && !revealed
    // What the middle shows: "notice", "editor", "image", "link", "colour" or "files".
    readonly property string middle: hidden ? "notice"
        : detail.kind === "image" ? "image"
        : detail.kind === "link" ? "link"
        : detail.kind === "color" ? "colour"
        : detail.kind === "file" ? "files" : "editor"
    readonly property PreviewMaker previews: detail.previews

    // A press anywhere the content does not take takes the focus from a field, which ends a
    // renaming or typing in place as the person expects of a click elsewhere.
    MouseArea {
        anchors.fill: parent
        Accessible.ignored: true
        onPressed: mouse => {
            root.forceActiveFocus(Qt.MouseFocusReason)
            mouse.accepted = false
        }
    }

    ColumnLayout {
        objectName: "stack"
        x: root.leadingInset
        y: 4
        width: Math.max(0, root.available)
        height: Math.max(0, root.height - 4 - 24)
        spacing: 14

        // As wide as the pane: a long application name gives way before the date does.
        RowLayout {
            objectName: "kindLine"
            Layout.fillWidth: true
            spacing: 8

            KindBadge {
                objectName: "badge"
                title: root.detail.kindTitle
                symbol: root.detail.kindSymbol
                tinted: false
            }
            AppGlyph {
                objectName: "appGlyph"
                visible: root.detail.appName !== "" && hasIcon
                pictures: root.detail.pictures
                bundleID: root.detail.appID
                size: 14
            }
            Text {
                objectName: "appName"
                visible: root.detail.appName !== ""
                Layout.fillWidth: true
                Layout.maximumWidth: Math.min(240, implicitWidth)
                text: root.detail.appName
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: AppStyle.detailBodyFont
                color: AppStyle.inkTertiary
            }
            Text {
                objectName: "separator"
                visible: root.detail.appName !== ""
                text: "·"
                textFormat: Text.PlainText
                font: AppStyle.detailBodyFont
                color: AppStyle.inkTertiary
            }
            Text {
                objectName: "date"
                text: root.detail.dateText
                textFormat: Text.PlainText
                maximumLineCount: 1
                font: AppStyle.detailBodyFont
                color: AppStyle.inkTertiary
            }
        }

        DetailTitle {
            objectName: "detailTitle"
            Layout.fillWidth: true
            Layout.preferredHeight: 30
            detail: root.detail
        }

        Loader {
            id: middle
            objectName: "middle"
            Layout.fillWidth: true
            Layout.fillHeight: true
            sourceComponent: root.middle === "notice" ? notice
                : root.middle === "image" ? imageCard
                : root.middle === "link" ? link
                : root.middle === "colour" ? colour
                : root.middle === "files" ? files : editor
        }

        // The information cells two to a line; an odd last one beside an empty cell.
        Column {
            objectName: "info"
            Layout.fillWidth: true
            spacing: 0

            Repeater {
                model: Math.ceil(root.detail.infoRows.length / 2)
                delegate: Row {
                    id: line
                    required property int index
                    readonly property real cellWidth: (root.available - root.gridSpacing) / 2
                    objectName: "infoLine"
                    spacing: root.gridSpacing

                    InfoCell {
                        objectName: "cell"
                        width: line.cellWidth
                        row: root.detail.infoRows[2 * line.index]
                        detail: root.detail
                        stacked: root.stacked
                    }
                    InfoCell {
                        objectName: "cell"
                        visible: 2 * line.index + 1 < root.detail.infoRows.length
                        width: line.cellWidth
                        row: visible ? root.detail.infoRows[2 * line.index + 1] : ({ key: "", value: "", kind: "plain" })
                        detail: root.detail
                        stacked: root.stacked
                    }
                }
            }
        }

        DetailActions {
            objectName: "actions"
            Layout.fillWidth: true
            // The row fits its buttons to the pane, whatever width the lines above ask for.
            Layout.maximumWidth: Math.max(0, root.available)
            detail: root.detail
            ui: root.ui
        }
    }

    Component {
        id: notice
        Card {
            objectName: "notice"
            Column {
                anchors.centerIn: parent
                width: parent.width - 32
                spacing: 10

                LineSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "eye.slash"
                    size: 24
                    color: AppStyle.inkTertiary
                }
                Text {
                    width: parent.width
                    horizontalAlignment: Text.AlignHCenter
                    text: "Looks sensitive, so it’s hidden and forgotten soon."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 13
                    color: AppStyle.inkTertiary
                }
                AppButton {
                    objectName: "show"
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Show"
                    onClicked: root.revealed = true
                }
            }
        }
    }
    Component {
        id: editor
        DetailEditor {
            objectName: "editor"
            saver: root.detail.draftSaver(middle)
            compact: root.compact
        }
    }
    Component {
        id: imageCard
        Card {
            objectName: "imageCard"
            Loader {
                id: picture
                readonly property PreviewImageLoad made: root.previews ? root.previews.imageLoad(root.detail.itemID, middle)
                                                                       : null
                anchors.fill: parent
                anchors.margins: 24
                active: made !== null
                sourceComponent: PreviewImage {
                    objectName: "picture"
                    load: picture.made
                }
            }
        }
    }
    Component {
        id: link
        DetailScrollsWhenShort {
            objectName: "scroller"
            content: PreviewLink {
                link: root.previews.linkPreview(root.detail.itemID, middle)
            }
        }
    }
    Component {
        id: colour
        DetailScrollsWhenShort {
            objectName: "scroller"
            content: PreviewColour {
                colour: root.previews.colourPreview(root.detail.itemID, middle)
                mark: root.previews.colourCopyMark(middle)
            }
        }
    }
    Component {
        id: files
        DetailScrollsWhenShort {
            objectName: "scroller"
            content: PreviewFiles {
                facts: root.previews.fileFacts(root.detail.itemID, middle)
                pictures: root.detail.pictures
            }
        }
    }

    // The rounded well the notice and the picture sit on.
    component Card: Rectangle {
        radius: 14
        color: AppStyle.wellFill
        border.width: 0.5
        border.color: AppStyle.hairline
    }
}
