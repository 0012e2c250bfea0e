import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The middle of a preview: a card that hides a sensitive copy until "Show", else the text given
// in place of the copy's own (a transform's result), else the copy itself: its text, or the
// preview of a link, image, files or colour. Showing another copy hides a revealed one again.
Item {
    id: root

    // The copy; the body is empty without one.
    required property PreviewCopy item
    // Makes the per-kind previews and the texts.
    required property PreviewMaker previews
    // A text shown instead of the copy's own: a string, or undefined (or null) for none.
    required property var replacement
    // The highlight ring that marks a transform's result.
    required property bool ring

    readonly property string shownID: item !== null ? item.id : ""
    // "Show" reveals the copy it was pressed for, and only while that copy stays shown.
    property string revealedID: ""
    readonly property bool revealed: revealedID !== "" && revealedID === shownID
    readonly property bool hasReplacement: typeof replacement === "string"
    readonly property bool dark: GlassStyle.isDark === true

    // What the body shows: "", "hidden", "replacement", "text", "link", "image", "file", "colour".
    readonly property string shows: {
        if (item === null)
            return ""
        if (item.isSensitive && !revealed)
            return "hidden"
        if (hasReplacement)
            return "replacement"
        switch (item.kind) {
        case "link": return "link"
        case "image": return "image"
        case "file": return "file"
        case "color": return "colour"
        default: return "text"
        }
    }

    onShownIDChanged: revealedID = ""

    // The shown part is made anew for another copy or another choice, never kept across them,
    // so no state of one copy's preview carries over to the next. The text view is the one
    // exception: it is kept from one text to the next, since making it again cost most of a
    // keystroke that selects another text, and it starts each copy's text afresh itself (its
    // scroll, selection, wrapping and insets).
    readonly property string contentKey: shows === "text" ? shows : shownID + "|" + shows
    property string loadedKey: ""
    onContentKeyChanged: reload()
    Component.onCompleted: reload()

    function reload() {
        if (loadedKey === contentKey)
            return
        loadedKey = contentKey
        content.sourceComponent = null
        content.sourceComponent = componentFor(shows)
    }

    function componentFor(choice) {
        switch (choice) {
        case "hidden": return hiddenCard
        case "replacement": return replacementText
        case "text": return copyText
        case "link": return linkPreview
        case "image": return imagePreview
        case "file": return filesPreview
        case "colour": return colourPreview
        default: return null
        }
    }

    Loader {
        id: content
        objectName: "content"
        anchors.fill: parent
    }

    Component {
        id: hiddenCard

        PreviewCard {
            objectName: "hiddenCard"
            ring: false

            Column {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 10

                LineSymbol {
                    anchors.horizontalCenter: parent.horizontalCenter
                    name: "eye.slash"
                    size: 24
                    color: GlassStyle.tertiaryText
                }
                Text {
                    objectName: "hiddenText"
                    width: parent.width
                    text: "Looks sensitive, so it’s hidden and forgotten soon."
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    font.pixelSize: 13
                    color: GlassStyle.tertiaryText
                }
                PanelButton {
                    objectName: "showButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    title: "Show"
                    onClicked: root.revealedID = root.shownID
                }
            }
        }
    }

    Component {
        id: copyText

        PreviewCard {
            id: textCard
            objectName: "textCard"
            ring: root.ring

            // Owned here, so the built text lives as long as the view shows it, and a rich text
            // still being built is given up when the view goes or moves to another copy.
            property var document: root.item !== null ? root.item.textDocument(root.dark, textCard) : null

            PreviewTextView {
                objectName: "textView"
                anchors.fill: parent
                document: textCard.document
                identity: root.item !== null ? root.item.textIdentity(root.dark) : ""
                inset: root.item !== null ? root.item.textInset : Qt.size(16, 14)
                wraps: root.item !== null ? root.item.wraps : true
            }
        }
    }

    Component {
        id: replacementText

        PreviewCard {
            id: replacementCard
            objectName: "replacementCard"
            ring: root.ring

            property var document: root.item !== null && root.hasReplacement
                                   ? root.item.replacementDocument(root.replacement, root.dark) : null

            PreviewTextView {
                objectName: "textView"
                anchors.fill: parent
                document: replacementCard.document
                identity: root.item !== null && root.hasReplacement
                          ? root.item.replacementIdentity(root.replacement, root.dark) : ""
                inset: root.item !== null ? root.item.textInset : Qt.size(16, 14)
                wraps: true
            }
        }
    }

    // The previews of the other kinds load by their addresses, so the first show of the panel
    // loads none of what they are made of until a copy of their kind is shown.
    Component {
        id: linkPreview

        Item {
            id: holder
            property PreviewLinkFacts made: null
            Component.onCompleted: {
                made = root.previews.linkPreview(root.shownID, holder)
                if (made !== null)
                    view.setSource("PreviewLink.qml", { objectName: "linkPreview", link: made })
            }

            Loader {
                id: view
                anchors.fill: parent
            }
        }
    }

    Component {
        id: imagePreview

        Item {
            id: holder
            property PreviewImageLoad made: null
            Component.onCompleted: {
                made = root.previews.imageLoad(root.shownID, holder)
                if (made !== null)
                    view.setSource("PreviewImage.qml", { objectName: "imagePreview", load: made })
            }

            Loader {
                id: view
                anchors.fill: parent
            }
        }
    }

    Component {
        id: filesPreview

        Item {
            id: holder
            property FileFacts made: null
            Component.onCompleted: {
                made = root.previews.fileFacts(root.shownID, holder)
                if (made !== null)
                    view.setSource("PreviewFiles.qml", { objectName: "filesPreview", facts: made,
                                                        pictures: root.previews.pictures })
            }

            Loader {
                id: view
                anchors.fill: parent
            }
        }
    }

    Component {
        id: colourPreview

        Item {
            id: holder
            property PreviewColourTone made: null
            property ColourCopyMark mark: null
            Component.onCompleted: {
                made = root.previews.colourPreview(root.shownID, holder)
                mark = root.previews.colourCopyMark(holder)
                if (made !== null)
                    view.setSource("PreviewColour.qml", { objectName: "colourPreview", colour: made, mark: mark })
            }

            Loader {
                id: view
                anchors.fill: parent
            }
        }
    }
}
