import QtQuick
import Pellmar.House
import Pellmar.Library
import Pellmar.Common

// One copy as a card: its picture on top (the pin badge over it on the grid), then its title
// and, under it, the source application's glyph and the card line. The card is drawn only;
// the cell around it handles the pointer. `card` is a card map of the grid rows.
Item {
    id: root

    required property var card
    required property ViewPictures pictures
    property bool onBoard: false
    // Whether the ring shows; the board's cell passes false while any drag runs.
    property bool selected: card.selected === true

    readonly property real pictureHeight: onBoard ? 108 : 122

    implicitHeight: onBoard ? 176 : 192

    // Below the selected card its accent glow, else a faint shadow one point down; both are
    // sharp offsets of the card, as the house draws shadows without a blur. The card's fill is
    // opaque, so of the faint shadow only its bottom edge shows: it is drawn as a strip of two
    // corner heights there, which looks the same and spares every card a translucent fill of
    // its whole size on each frame.
    Rectangle {
        objectName: "cardShadow"
        x: 0
        y: root.selected ? 8 : parent.height + 1 - height
        width: parent.width
        height: root.selected ? parent.height : 2 * radius
        radius: 14
        color: root.selected ? Qt.rgba(AppStyle.accent.r, AppStyle.accent.g, AppStyle.accent.b, 0.18)
                             : Qt.rgba(0, 0, 0, 0.05)
    }
    Rectangle {
        objectName: "cardSurface"
        anchors.fill: parent
        radius: 14
        color: AppStyle.cardFill
        border.width: GlassStyle.hairline
        // The stroke lies over the card's own fill, so it is drawn in the colour the two make
        // together: the same look, and an opaque line the software renderer fills directly
        // instead of blending it down both tall sides of every card on each frame.
        border.color: Qt.tint(AppStyle.cardFill, AppStyle.cardStroke)
    }
    Rectangle {
        objectName: "selectionRing"
        visible: root.selected
        anchors.fill: parent
        anchors.margins: -3
        radius: 14 + 3
        color: "transparent"
        border.width: 3
        border.color: AppStyle.accent
    }

    Item {
        id: pictureClip
        objectName: "pictureClip"
        x: 6
        y: 6
        width: parent.width - 12
        height: root.pictureHeight
        // The picture rounds its own fill, and nothing else it draws reaches the corners, so
        // a plain clip does what a masking layer per card would do at a texture and a shader
        // pass each.
        clip: true

        CardPicture {
            objectName: "cardPicture"
            anchors.fill: parent
            radius: 10
            facts: root.card.picture !== undefined ? root.card.picture : ({})
            pictures: root.pictures
            copyID: root.card.id !== undefined ? root.card.id : ""
        }
    }

    Item {
        objectName: "pinBadge"
        visible: root.card.pinned === true && !root.onBoard
        x: pictureClip.x + pictureClip.width - 7 - 22
        y: pictureClip.y + 7
        width: 22
        height: 22

        Rectangle {
            y: 1
            width: 22
            height: 22
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.12)
        }
        Rectangle {
            anchors.fill: parent
            radius: 11
            color: Qt.rgba(1, 1, 1, 0.92)
        }
        LineSymbol {
            anchors.centerIn: parent
            name: "pin.fill"
            size: 11
            color: AppStyle.orange
        }
    }

    Row {
        objectName: "footer"
        x: 12
        y: pictureClip.y + pictureClip.height + 9
        width: parent.width - 24
        spacing: 8

        Column {
            width: parent.width - (handle.visible ? handle.width + parent.spacing : 0)
            spacing: 3

            Text {
                objectName: "cardTitle"
                width: parent.width
                text: root.card.title !== undefined ? root.card.title : ""
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                font: AppStyle.cardTitleFont
                color: AppStyle.ink
            }
            Row {
                width: parent.width
                spacing: 5

                AppGlyph {
                    id: glyph
                    objectName: "cardGlyph"
                    anchors.verticalCenter: parent.verticalCenter
                    pictures: root.pictures
                    bundleID: root.card.appID !== undefined ? root.card.appID : ""
                    size: 12
                }
                Text {
                    objectName: "cardLine"
                    width: parent.width - (glyph.visible ? glyph.width + parent.spacing : 0)
                    anchors.verticalCenter: parent.verticalCenter
                    text: root.card.line !== undefined ? root.card.line : ""
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideRight
                    font: AppStyle.cardDetailFont
                    color: AppStyle.inkTertiary
                }
            }
        }
        LineSymbol {
            id: handle
            objectName: "dragHandle"
            visible: root.onBoard
            anchors.verticalCenter: parent.verticalCenter
            name: "line.3.horizontal"
            size: 13
            color: AppStyle.glyphMuted
        }
    }
}
