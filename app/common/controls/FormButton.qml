import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The settings pages' push button: the title, optionally a symbol after it, on a white rounded
// button 26 high; `destructive` draws the title red while the symbol stays muted. Dims while
// pressed; `clicked` once per click.
PressFade {
    id: root

    property string title
    property bool destructive: false
    property string symbol

    implicitWidth: label.implicitWidth + 24
    implicitHeight: 26
    Accessible.role: Accessible.Button
    Accessible.name: title

    background: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 1
            anchors.bottomMargin: -1
            radius: 7
            color: Qt.rgba(0, 0, 0, 0.08)
        }
        Rectangle {
            objectName: "face"
            anchors.fill: parent
            radius: 7
            color: AppStyle.buttonFill
            border.width: 0.5
            border.color: AppStyle.buttonStroke
        }
    }
    contentItem: Item {
        RowLayout {
            id: label
            anchors.centerIn: parent
            spacing: 6
            Text {
                objectName: "title"
                text: root.title
                textFormat: Text.PlainText
                font.pixelSize: 13
                color: root.destructive ? AppStyle.red : AppStyle.ink
            }
            LineSymbol {
                objectName: "symbol"
                visible: root.symbol !== ""
                name: root.symbol
                size: 10
                color: AppStyle.inkTertiary
            }
        }
    }
}
