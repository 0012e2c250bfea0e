import QtQuick
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// The floating panel's whole content: the search card above the results card, 10 apart,
// inside a transparent margin that leaves room for the cards' shadows and their entry (72 left
// and right, 30 above, 104 below). A click on the margin asks for the panel to close; clicks
// on the cards and in the gap between them never do. The cards fade and grow from their top
// centre as the panel is shown, and only fade when motion is reduced. Keyboard focus is kept in
// the search field: on the first showing, on every showing and on every change of mode.
Item {
    id: root

    // The panel's cards over its model and the engine; they carry effects to the window.
    required property PanelCards cards
    // The result list, its pictures and the previews, for the results card's main area.
    required property PanelListModel listModel
    required property ViewPictures pictures
    required property PreviewMaker previews
    // Set by the panel window as it shows and hides the panel.
    property bool shown: false
    // The desktop asks for less motion.
    property bool reduceMotion: false
    // Without a compositor the cards draw opaque and without shadows.
    property bool translucent: true
    // Set by the panel window for its very first frame, which then goes out without the preview
    // column: the cards are still all but clear as they start to fade in, and the column is made
    // right after that frame.
    property bool holdsPreview: false

    // The shared standard spring, or with reduced motion a plain 0.15 s ease-in-out. The spring
    // ends once the cards are within half a level of opacity of their target: its last 30 ms
    // would only draw frames that look like the final one (the scale's far corners are then
    // well under a tenth of a pixel from theirs), and the panel settles without them.
    readonly property real entryStep: 0.5 / 255
    readonly property int motionDuration: reduceMotion ? 150 : PellmarMotion.standard.durationWithin(entryStep)
    readonly property var motionCurve: reduceMotion ? [0.42, 0, 0.58, 1, 1, 1]
                                                    : PellmarMotion.standard.easingWithin(entryStep).bezierCurve

    readonly property alias searchBar: bar
    readonly property alias results: results

    // The margin: 72 + 72 across, 30 + 58 + 10 + 30 + 104 - 30 down.
    width: cards.cardWidth + 144
    height: cards.resultsHeight + 202

    MouseArea {
        objectName: "margin"
        anchors.fill: parent
        // A click beside the cards closes the panel, as Escape does: nothing to read out.
        Accessible.ignored: true
        onClicked: root.cards.close()
    }

    Item {
        id: column
        objectName: "cardColumn"
        x: 72
        y: 30
        width: root.cards.cardWidth
        height: 58 + 10 + root.cards.resultsHeight
        transformOrigin: Item.Top
        scale: root.shown || root.reduceMotion ? 1 : 0.96
        opacity: root.shown ? 1 : 0
        // While the cards grow or shrink, Qt Quick's software renderer scales a picture of them
        // drawn once, instead of drawing every text afresh at each frame's size. Qt keeps the
        // glyphs of only a few sizes, so those frames also threw away the ones of the cards'
        // own size, which the settled panel and the first keys then drew again one by one. The
        // picture takes in the shadows around the cards. The panel's first frame, all but
        // clear, is drawn without it.
        layer.enabled: GraphicsInfo.api === GraphicsInfo.Software && growth.running && !root.holdsPreview
        layer.smooth: true
        layer.sourceRect: root.translucent ? Qt.rect(-x, -y, root.width, root.height) : Qt.rect(0, 0, width, height)

        Behavior on scale {
            NumberAnimation {
                id: growth
                duration: root.motionDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: root.motionCurve
            }
        }
        Behavior on opacity {
            NumberAnimation {
                duration: root.motionDuration
                easing.type: Easing.BezierSpline
                easing.bezierCurve: root.motionCurve
            }
        }

        // Takes the clicks no card control takes, so they never reach the margin.
        MouseArea {
            objectName: "cardClicks"
            anchors.fill: parent
            Accessible.ignored: true
        }

        PanelSearchBar {
            id: bar
            objectName: "searchBar"
            width: parent.width
            height: 58
            cards: root.cards
            translucent: root.translucent
        }

        PanelResults {
            id: results
            objectName: "resultsCard"
            y: 68
            width: parent.width
            height: root.cards.resultsHeight
            cards: root.cards
            listModel: root.listModel
            pictures: root.pictures
            previews: root.previews
            translucent: root.translucent
            holdsPreview: root.holdsPreview
        }
    }

    function focusSearch() {
        bar.focusField()
    }

    Component.onCompleted: focusSearch()
    onShownChanged: {
        if (shown)
            focusSearch()
    }
    Connections {
        target: root.cards
        function onModeChanged() {
            root.focusSearch()
        }
    }
}
