import QtQuick
import QtQuick.Controls
import Pellmar.HouseSettings

// A scrolling column of rows under a large title and subtitle that float over its top. The rows
// bring their own padding; the column shows no scroll indicator.
EdgeScroll {
    id: root

    property string title
    property string subtitle

    indicators: ScrollBar.AlwaysOff

    bar: Item {
        objectName: "header"
        width: root.width
        height: 10 + header.height
        ColumnHeader {
            id: header
            y: 10
            width: parent.width
            title: root.title
            subtitle: root.subtitle
        }
    }
}
