import QtQuick
import QtQuick.Window

Window {
    width: 640
    height: 420
    visible: true
    title: "Pellmar Clipboard"
}
