import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The whole content of the settings window: the sidebar of pages on the left, and on the right
// the shown page under a bar with back and forward and the page's title. The page area is made
// afresh for each page, so a new page starts at its top; all the state lives in the router.
Item {
    id: root

    required property QtObject router
    property QtObject engine
    property QtObject context
    // What every shortcut recorder of the window shares.
    property QtObject recorders
    // "Restore Defaults" on the Shortcuts page.
    signal restoreDefaults()

    SettingsSidebar {
        id: sidebar
        objectName: "sidebar"
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: 216
        router: root.router
        version: root.context ? root.context.version : "0"
    }

    Rectangle {
        objectName: "detail"
        anchors.left: sidebar.right
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        color: AppStyle.settingsBackground

        SettingsTopBar {
            id: topBar
            objectName: "topBar"
            anchors.left: parent.left
            anchors.right: parent.right
            router: root.router
            onRestoreDefaults: root.restoreDefaults()
        }
        Item {
            objectName: "pageArea"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: topBar.bottom
            anchors.bottom: parent.bottom

            // One scroll view per page: a new model makes a new one.
            Repeater {
                model: [root.router.page]
                delegate: Flickable {
                    id: scroller
                    required property string modelData
                    objectName: "pageScroll"
                    width: parent ? parent.width : 0
                    height: parent ? parent.height : 0
                    clip: true
                    contentWidth: width
                    contentHeight: pageColumn.implicitHeight + 30
                    boundsBehavior: Flickable.StopAtBounds
                    ScrollBar.vertical: ScrollBar {
                        policy: scroller.contentHeight > scroller.height ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
                    }

                    ColumnLayout {
                        id: pageColumn
                        x: 24
                        y: 6
                        width: scroller.width - 48
                        spacing: 0

                        Loader {
                            id: pageLoader
                            objectName: "page-" + scroller.modelData
                            Layout.fillWidth: true
                            Layout.preferredHeight: item ? item.implicitHeight : 0
                            sourceComponent: {
                                switch (scroller.modelData) {
                                case "general": return generalPage
                                case "panel": return panelPage
                                case "capture": return capturePage
                                case "privacy": return privacyPage
                                case "history": return historyPage
                                case "shortcuts": return shortcutsPage
                                case "pinboards": return pinboardsPage
                                case "about": return aboutPage
                                default: return placeholderPage
                                }
                            }
                        }
                        Component {
                            id: generalPage
                            SettingsGeneralPage {
                                engine: root.engine
                                context: root.context
                                router: root.router
                                recorders: root.recorders
                            }
                        }
                        Component {
                            id: panelPage
                            SettingsPanelPage {
                                engine: root.engine
                                context: root.context
                                recorders: root.recorders
                            }
                        }
                        Component {
                            id: capturePage
                            SettingsCapturePage {
                                engine: root.engine
                            }
                        }
                        Component {
                            id: privacyPage
                            SettingsPrivacyPage {
                                engine: root.engine
                                context: root.context
                            }
                        }
                        Component {
                            id: historyPage
                            SettingsHistoryPage {
                                engine: root.engine
                            }
                        }
                        Component {
                            id: shortcutsPage
                            SettingsShortcutsPage {
                                engine: root.engine
                                context: root.context
                                recorders: root.recorders
                            }
                        }
                        Component {
                            id: pinboardsPage
                            SettingsPinboardsPage {
                                engine: root.engine
                                context: root.context
                            }
                        }
                        Component {
                            id: aboutPage
                            SettingsAboutPage {
                                context: root.context
                            }
                        }
                        Component {
                            id: placeholderPage
                            SettingsPlaceholderPage {
                                page: scroller.modelData
                            }
                        }
                    }
                }
            }
        }
    }
}
