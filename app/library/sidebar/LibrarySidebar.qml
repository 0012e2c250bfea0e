import QtQuick
import QtQuick.Controls
import Pellmar.Library
import Pellmar.Common

// The library's left column: the places the library can show (the library, the kinds, the
// pinboards and the source applications), the hide button at the end of the first header's
// line, and the capture status at the foot.
// The selection is the view model's section; every decision is the sidebar model's.
Rectangle {
    id: root

    required property LibrarySidebarModel sidebarModel
    required property SidebarStatusModel statusModel
    // The applications' icons; without them (a window made without the desktop's entries) an
    // application row shows the symbol of an application, as it does for one without an icon.
    property var pictures: null
    signal hideRequested()

    color: AppStyle.sidebarBackground

    ListView {
        id: sections
        objectName: "sections"
        width: parent.width
        height: parent.height - y - status.height
        clip: true
        model: root.sidebarModel
        topMargin: 6
        leftMargin: 10
        rightMargin: 10
        bottomMargin: 12
        boundsBehavior: Flickable.StopAtBounds
        activeFocusOnTab: false
        reuseItems: true

        delegate: Loader {
            id: entry
            required property int index
            required property string kind
            required property string key
            required property string title
            required property string symbol
            required property string trailing
            required property bool selected
            required property bool muted
            required property bool first
            required property string boardID
            required property string boardColour
            required property string appID
            required property bool renaming

            width: ListView.view.width - 20
            sourceComponent: kind === "header" ? header : kind === "board" ? board : plain
            // A screen reader reads each row by its title and count, a header as a heading,
            // and hears which row is chosen.
            Accessible.role: kind === "header" ? Accessible.Heading : Accessible.ListItem
            Accessible.name: trailing !== "" && kind !== "header" ? title + ", " + trailing : title
            Accessible.selected: selected
            Accessible.selectable: kind !== "header"

            // The first header's line also holds the hide button at its end: under the
            // window manager's title bar and the menu bar a band of its own above the list
            // would be empty but for it.
            Component {
                id: header
                Item {
                    width: entry.width
                    height: entry.first ? hide.height + 4 : title.implicitHeight

                    Text {
                        id: title
                        objectName: "header"
                        width: entry.first ? hide.x : parent.width
                        anchors.verticalCenter: entry.first ? hide.verticalCenter : undefined
                        leftPadding: 8
                        rightPadding: 8
                        topPadding: entry.first ? 0 : 12
                        bottomPadding: entry.first ? 0 : 4
                        text: entry.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font: AppStyle.sectionFont
                        color: AppStyle.inkTertiary
                    }
                    PressFade {
                        id: hide
                        objectName: "hideSidebar"
                        visible: entry.first
                        x: parent.width - width
                        implicitWidth: 32
                        implicitHeight: 28
                        hoverEnabled: true
                        ToolTip.visible: hovered
                        ToolTip.delay: 600
                        ToolTip.text: "Hide Sidebar"
                        Accessible.role: Accessible.Button
                        Accessible.name: "Hide sidebar"
                        contentItem: Item {
                            LineSymbol {
                                anchors.centerIn: parent
                                name: "sidebar.left"
                                size: 14
                                color: AppStyle.inkSecondary
                            }
                        }
                        onClicked: root.hideRequested()
                    }
                }
            }
            Component {
                id: board
                SidebarPinboardRow {
                    width: entry.width
                    sidebarModel: root.sidebarModel
                    row: entry.index
                    boardID: entry.boardID
                    title: entry.title
                    symbol: entry.symbol
                    boardColour: entry.boardColour
                    trailing: entry.trailing
                    selected: entry.selected
                    renaming: entry.renaming
                }
            }
            Component {
                id: plain
                SidebarRow {
                    objectName: "row:" + entry.key
                    width: entry.width
                    title: entry.title
                    count: entry.trailing
                    selected: entry.selected
                    muted: entry.muted
                    glyph: entry.kind === "app" ? appGlyph : symbolGlyph
                    onClicked: root.sidebarModel.choose(entry.index)

                    Component {
                        id: symbolGlyph
                        Item {
                            LineSymbol {
                                anchors.centerIn: parent
                                name: entry.symbol
                                size: entry.kind === "toggle" ? 11 : 13
                                color: entry.selected ? AppStyle.glyphSelected
                                     : entry.muted ? AppStyle.inkTertiary : AppStyle.inkSecondary
                            }
                        }
                    }
                    Component {
                        id: appGlyph
                        Item {
                            AppIcon {
                                objectName: "appIcon"
                                anchors.centerIn: parent
                                pictures: root.pictures
                                bundleID: entry.appID
                                size: 16
                            }
                        }
                    }
                }
            }
        }
    }

    SidebarStatus {
        id: status
        objectName: "status"
        y: parent.height - height
        width: parent.width
        statusModel: root.statusModel
    }
}
