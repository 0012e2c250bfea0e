import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The settings window's sidebar: the search field, the application's icon, name and version, and
// a row per page the search finds (all of them while it is empty), or a line saying none does.
// Searching never changes the page shown.
Rectangle {
    id: root

    required property QtObject router
    property string version

    // Worked out afresh whenever the search changes.
    readonly property var rows: SettingsPages.rows(router.search)

    color: AppStyle.sidebarBackground

    Rectangle {
        objectName: "edge"
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 1
        color: AppStyle.strokeSoft
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 8
        anchors.rightMargin: 8
        spacing: 0

        // The field shares its line with the page's top bar (52 high) and starts the column:
        // the window buttons sit in the window manager's title bar here, so a band kept for them
        // above the field would stay empty.
        Rectangle {
            objectName: "searchField"
            Layout.fillWidth: true
            Layout.leftMargin: 2
            Layout.rightMargin: 2
            Layout.topMargin: 12
            Layout.bottomMargin: 8
            implicitHeight: 28
            radius: 8
            color: AppStyle.controlFill

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 8
                anchors.rightMargin: 8
                spacing: 6

                LineSymbol {
                    name: "magnifyingglass"
                    size: 11.5
                    color: AppStyle.inkTertiary
                }
                TextInput {
                    id: search
                    objectName: "search"
                    Layout.fillWidth: true
                    clip: true
                    selectByMouse: true
                    font.pixelSize: 13 // 12.5 points, rounded as the palette rounds its fonts
                    color: AppStyle.ink
                    selectionColor: AppStyle.focusTint
                    selectedTextColor: AppStyle.ink
                    text: root.router.search
                    onTextEdited: root.router.search = text
                    onAccepted: root.router.openFirstMatch()

                    Text {
                        objectName: "prompt"
                        anchors.fill: parent
                        verticalAlignment: Text.AlignVCenter
                        visible: search.text === "" && search.preeditText === ""
                        text: "Search"
                        textFormat: Text.PlainText
                        font: search.font
                        color: AppStyle.inkTertiary
                    }
                }
            }
        }
        RowLayout {
            objectName: "header"
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            Layout.topMargin: 6
            Layout.bottomMargin: 10
            spacing: 10

            Image {
                objectName: "icon"
                Layout.preferredWidth: 32
                Layout.preferredHeight: 32
                source: "qrc:/Pellmar/Common/app.orlanthe.vavi.svg"
                sourceSize: Qt.size(64, 64)
                smooth: true
                mipmap: true
            }
            ColumnLayout {
                spacing: 0
                Text {
                    text: "Pellmar Clipboard"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    font.weight: Font.Bold
                    color: AppStyle.ink
                }
                Text {
                    objectName: "version"
                    Layout.fillWidth: true
                    text: SettingsPages.line(root.version)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12 // 11.5 points, rounded as the palette rounds its fonts
                    color: AppStyle.inkTertiary
                }
            }
        }
        Repeater {
            model: root.rows
            delegate: SettingsSidebarRow {
                required property var modelData
                Layout.fillWidth: true
                objectName: "row-" + modelData.page
                page: modelData.page
                title: modelData.title
                symbol: modelData.symbol
                badgeColour: modelData.colour
                selected: root.router.page === modelData.page
                onClicked: root.router.open(modelData.page)
            }
        }
        Text {
            objectName: "noMatch"
            Layout.fillWidth: true
            visible: root.rows.length === 0
            padding: 8
            text: "No page has “" + root.router.search + "”"
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 6
            elide: Text.ElideRight
            font.pixelSize: 12
            color: AppStyle.inkTertiary
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
