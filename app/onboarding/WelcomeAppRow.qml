import QtQuick
import QtQuick.Layouts
import Pellmar.Common

// The application's own row of a drawn settings card: its icon, its name in semibold, and
// whatever control the card shows for it at the trailing end.
WelcomeCardRow {
    id: root

    // What the card shows for the application at the trailing end.
    property Component control

    Image {
        Layout.preferredWidth: 24
        Layout.preferredHeight: 24
        source: "qrc:/Pellmar/Common/app.orlanthe.vavi.svg"
        sourceSize: Qt.size(48, 48)
        smooth: true
        mipmap: true
    }
    Text {
        text: "Pellmar Clipboard"
        color: AppStyle.ink
        font.pixelSize: 13
        font.weight: Font.DemiBold
    }
    Item {
        Layout.fillWidth: true
    }
    Loader {
        sourceComponent: root.control
    }
}
