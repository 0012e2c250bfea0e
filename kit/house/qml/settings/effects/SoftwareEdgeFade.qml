import QtQuick
import Pellmar.HouseSettings

// The edge fade of a scroll area for the software scene graph, which has neither shaders nor
// masks: what `source` draws is copied in horizontal bands, each drawn at the fade's opacity at
// its middle. The strip under the bar and the bottom strip are cut into bands of at most 2
// points, too thin for the steps to show; the part between them is one band at full opacity.
// The source itself is hidden from drawing but keeps taking the pointer, and the bands take
// none. Lay this over the source with the same geometry, as its sibling: inside the source it
// hides, it would be hidden with it and draw nothing.
Item {
    id: root

    property Item source
    // The height of the strip under the bar; the bottom strip is the last 16 points.
    property real barHeight: 0
    // Where the source is scrolled to. The software scene graph can miss a move of a scrolled
    // content when it redraws a live copy, keeping the picture from before the move (the strip
    // under the bar then stays empty after a scroll made before the first frame), so every move
    // grabs the bands again.
    property real scrolled: 0

    readonly property real band: 2

    // Whole points, so neighbouring bands meet on a pixel row and no seam shows between them.
    readonly property real topStrip: Math.min(Math.round(HouseSettingsMetrics.length(barHeight)),
                                              HouseSettingsMetrics.length(height))
    readonly property real bottomStrip: Math.min(HouseSettingsMetrics.bottomEdge,
                                                 HouseSettingsMetrics.length(height) - topStrip)

    // Every band as {y, height, opacity}, from the top down.
    readonly property var bands: {
        const all = [];
        const viewHeight = HouseSettingsMetrics.length(height);
        const strip = (from, to) => {
            for (let y = from; y < to; y += band) {
                const bandHeight = Math.min(band, to - y);
                all.push({ y: y, height: bandHeight,
                           opacity: HouseSettingsMetrics.fadeOpacity(y + bandHeight / 2, viewHeight, topStrip) });
            }
        };
        strip(0, topStrip);
        const middle = viewHeight - topStrip - bottomStrip;
        if (middle > 0)
            all.push({ y: topStrip, height: middle, opacity: 1 });
        strip(viewHeight - bottomStrip, viewHeight);
        return all;
    }

    enabled: false

    Repeater {
        model: root.source ? root.bands : []

        ShaderEffectSource {
            required property var modelData

            y: modelData.y
            width: root.width
            height: modelData.height
            opacity: modelData.opacity
            sourceItem: root.source
            sourceRect: Qt.rect(0, modelData.y, root.width, modelData.height)
            hideSource: true
            live: true

            Connections {
                target: root
                function onScrolledChanged() { scheduleUpdate() }
            }
        }
    }
}
