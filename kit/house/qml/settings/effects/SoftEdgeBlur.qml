import QtQuick
import Qt5Compat.GraphicalEffects

// A variable blur of what `source` draws under this strip: `radius` at the `edge` side
// (Qt.AlignTop or Qt.AlignBottom), none at the other, linear in between. Qt Quick has no
// backdrop filter, so the strip blurs a copy of the source; the software scene graph has no
// shaders and draws no blur at all. It takes no clicks: they reach what lies beneath.
Item {
    id: root

    property Item source
    property int edge: Qt.AlignTop
    property real radius: 0

    enabled: false

    Loader {
        anchors.fill: parent
        active: root.source !== null && root.height > 0 && root.radius > 0
                && GraphicsInfo.api !== GraphicsInfo.Software
        sourceComponent: MaskedBlur {
            source: ShaderEffectSource {
                sourceItem: root.source
                sourceRect: root.mapToItem(root.source, 0, 0, root.width, root.height)
                live: true
            }
            maskSource: LinearGradient {
                width: root.width
                height: root.height
                visible: false
                start: Qt.point(0, root.edge === Qt.AlignTop ? 0 : root.height)
                end: Qt.point(0, root.edge === Qt.AlignTop ? root.height : 0)
                gradient: Gradient {
                    GradientStop { position: 0; color: "white" }
                    GradientStop { position: 1; color: "transparent" }
                }
            }
            radius: root.radius
            samples: Math.min(33, Math.ceil(root.radius * 2) + 1)
        }
    }
}
