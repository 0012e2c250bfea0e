import QtQuick
import QtQuick.Layouts

// Stands where a settings page's controls will go, until the page is built.
ColumnLayout {
    property string page

    spacing: 0
}
