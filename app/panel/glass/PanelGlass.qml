import QtQuick
import Pellmar.House
import Pellmar.Panel
import Pellmar.Common

// A panel card's glass, back to front: the shadow outside the outline, the House glass, the
// tint, the card's content, the top-edge highlight, an inner rim and an outer one a hairline
// out. Only the content takes clicks. Without a compositor (`translucent` false) the shadow is
// left out and the tint is opaque, so a shaped window shows no black margins.
Item {
    id: root

    property real cornerRadius: 0
    property bool translucent: true
    default property alias content: contentHolder.data
    readonly property real hairline: GlassStyle.hairline

    PanelGlassShadow {
        objectName: "shadow"
        visible: root.translucent
        anchors.fill: parent
        anchors.margins: -reach
        readonly property real reach: 160
        cornerRadius: root.cornerRadius
        wide: GlassStyle.shadowWide
        tight: GlassStyle.shadowTight
    }

    // Everything of the card stays within its outline grown by one point.
    Item {
        objectName: "clip"
        anchors.fill: parent
        anchors.margins: -1
        clip: true

        Item {
            anchors.fill: parent
            anchors.margins: 1

            GlassBackground {
                objectName: "glass"
                visible: root.translucent
                anchors.fill: parent
                cornerRadius: root.cornerRadius
                clarity: HouseGlassMaterial.Regular
            }

            // Opaque, it fills the card square: the window is then shaped to the card in whole
            // pixels, and a rounded tint's soft corner left pixels of that shape uncovered,
            // which the X server without a compositor shows as black steps.
            Rectangle {
                objectName: "tint"
                anchors.fill: parent
                radius: root.translucent ? root.cornerRadius : 0
                color: root.translucent ? GlassStyle.glassTint
                                        : Qt.rgba(GlassStyle.glassTint.r, GlassStyle.glassTint.g,
                                                  GlassStyle.glassTint.b, 1)
            }

            // The content keeps to the outline grown by one point, antialiased. The software
            // renderer has no shaders: there the square clip around the card is all there is.
            Item {
                objectName: "contentClip"
                anchors.fill: parent
                anchors.margins: -1
                readonly property bool rounded: root.cornerRadius > 0
                                                && GraphicsInfo.api !== GraphicsInfo.Software
                layer.enabled: rounded
                layer.smooth: true
                layer.effect: PanelMask { mask: contentMask }

                Item {
                    id: contentHolder
                    anchors.fill: parent
                    anchors.margins: 1
                }
            }
            Rectangle {
                id: contentMask
                visible: false
                anchors.fill: parent
                anchors.margins: -1
                radius: root.cornerRadius + 1
                antialiasing: true
            }

            // Rounder cards fade their highlight further down, never past half their height.
            // Below the fade nothing of it shows: it covers only the card's top, a pixel past
            // the fade, along the card's whole outline.
            TopEdgeHighlight {
                objectName: "topEdge"
                width: parent.width
                height: Math.min(parent.height, Math.ceil(parent.height * fadeEnd) + 1)
                outlineHeight: parent.height
                radius: root.cornerRadius
                fadeEnd: Math.min(2 * root.cornerRadius / 120, 0.5)
                color: GlassStyle.glassHighlight
            }

            Rectangle {
                objectName: "innerStroke"
                anchors.fill: parent
                radius: root.cornerRadius
                color: "transparent"
                border.width: root.hairline
                border.color: GlassStyle.glassInnerStroke
            }

            // A hairline just outside the outline, on whole device pixels.
            Rectangle {
                objectName: "outerStroke"
                anchors.fill: parent
                anchors.margins: -root.hairline
                radius: root.cornerRadius > 0 ? root.cornerRadius + root.hairline : 0
                color: "transparent"
                border.width: root.hairline
                border.color: GlassStyle.glassOuterStroke
            }
        }
    }
}
