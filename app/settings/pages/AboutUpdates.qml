import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The About page's updates when an update framework runs: the running or waiting version with
// the updater's status and the button that checks (or installs what waits), and the switch for
// automatic checks. Everything follows what the updater publishes; nothing is kept here.
ColumnLayout {
    id: root

    required property QtObject updater
    property string version

    readonly property bool pending: root.updater.pendingVersion !== ""

    Layout.fillWidth: true
    spacing: 0

    FormRow {
        objectName: "updateRow"
        title: "Pellmar Clipboard " + (root.pending ? root.updater.pendingVersion + " is ready" : root.version)
        detail: root.updater.statusText
        FormButton {
            objectName: "updateButton"
            title: root.pending ? "Install…" : "Check for Updates"
            enabled: root.updater.canCheck
            opacity: enabled ? 1 : 0.5
            onClicked: root.updater.checkForUpdatesFrom(root.Window.window)
        }
    }
    FormDivider {}
    FormRow {
        objectName: "automaticRow"
        title: "Check for updates automatically"
        detail: "Once a day. An update waits here rather than interrupting you."
        SettingsSwitch {
            objectName: "automaticSwitch"
            label: "Check for updates automatically"
            isOn: root.updater.checksAutomatically
            onToggled: isOn => root.updater.checksAutomatically = isOn
        }
    }
}
