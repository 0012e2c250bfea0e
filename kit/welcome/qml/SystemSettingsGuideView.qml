import QtQuick
import QtQuick.Shapes
import Qt5Compat.GraphicalEffects
import Pellmar.House
import Pellmar.HouseSettings
import Pellmar.Welcome

// The settings guide's capsule, 420 × 64 in the middle of its 468 × 112 panel: our icon (drag it
// into the settings' list: it carries our desktop entry), the two lines of text and an arrow
// pointing up at the list; once granted, a green check mark and the granted texts.
Item {
    id: root

    required property SystemSettingsGuide guide

    width: 468
    height: 112

    Rectangle {
        objectName: "shadow"
        anchors.centerIn: capsule
        anchors.verticalCenterOffset: 3
        width: capsule.width
        height: capsule.height
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.25)
        opacity: 0.6
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: FastBlur {
            radius: 10
        }
    }

    Item {
        id: capsule
        objectName: "capsule"
        anchors.centerIn: parent
        width: 420
        height: 64

        HouseGlass {
            anchors.fill: parent
            radius: height / 2
            shadow: false
        }

        Item {
            id: icon
            objectName: "icon"
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 44
            height: 44

            Accessible.role: Accessible.Graphic
            Accessible.name: root.guide.appName + qsTr(", drag into the list")
            Accessible.description: qsTr("Drag into the list")

            Drag.active: drag.active
            Drag.dragType: Drag.Automatic
            Drag.supportedActions: Qt.CopyAction
            Drag.mimeData: ({"text/uri-list": root.guide.desktopEntry.toString() + "\r\n"})

            Image {
                anchors.fill: parent
                source: root.guide.icon
                sourceSize: Qt.size(88, 88)
                fillMode: Image.PreserveAspectFit
                smooth: true
            }

            DragHandler {
                id: drag
                target: null
            }
        }

        Column {
            objectName: "texts"
            x: icon.x + icon.width + 12
            anchors.verticalCenter: parent.verticalCenter
            width: symbol.x - x - 12
            spacing: 2

            Text {
                objectName: "firstLine"
                width: parent.width
                text: root.guide.granted ? root.guide.grantedTitle : root.guide.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: House.ink
            }

            Text {
                objectName: "secondLine"
                width: parent.width
                text: root.guide.granted ? root.guide.grantedDetail : root.guide.detail
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: House.inkSecondary
            }
        }

        Item {
            id: symbol
            objectName: "symbol"
            x: parent.width - 18 - width
            anchors.verticalCenter: parent.verticalCenter
            width: 26
            height: 26

            // Granted: a green disc with a white check.
            Rectangle {
                objectName: "grantedMark"
                anchors.centerIn: parent
                width: 22
                height: 22
                radius: 11
                color: HouseWelcomePalette.green
                opacity: root.guide.granted ? 1 : 0
                scale: root.guide.granted ? 1 : 0.5

                HouseSymbol {
                    anchors.centerIn: parent
                    name: "checkmark"
                    size: 11
                    color: "white"
                }

                Behavior on opacity {
                    NumberAnimation {
                        duration: PellmarMotion.standard.duration
                        easing: PellmarMotion.standard.easing
                    }
                }
                Behavior on scale {
                    NumberAnimation {
                        duration: PellmarMotion.standard.duration
                        easing: PellmarMotion.standard.easing
                    }
                }
            }

            // Not yet: an arrow up at the list, 15 points.
            Shape {
                objectName: "arrow"
                anchors.centerIn: parent
                width: 12
                height: 15
                opacity: root.guide.granted ? 0 : 1

                Behavior on opacity {
                    NumberAnimation {
                        duration: PellmarMotion.standard.duration
                        easing: PellmarMotion.standard.easing
                    }
                }

                ShapePath {
                    strokeColor: House.accent
                    strokeWidth: 2
                    fillColor: "transparent"
                    capStyle: ShapePath.RoundCap
                    joinStyle: ShapePath.RoundJoin
                    startX: 6
                    startY: 14
                    PathLine { x: 6; y: 1 }
                    PathMove { x: 1; y: 6 }
                    PathLine { x: 6; y: 1 }
                    PathLine { x: 11; y: 6 }
                }
            }
        }
    }
}
