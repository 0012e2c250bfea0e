import QtQuick
import QtQuick.Layouts
import Pellmar.House
import Pellmar.Settings
import Pellmar.Common

// The About page: which application and version this is, how updates come, the libraries it
// ships with and their licences, and the way to the maker's help. It changes no setting. The
// acknowledgements start folded each time the page is made.
ColumnLayout {
    id: root

    property QtObject context
    // The maker's web domain: the help row's title, and over https its address.
    readonly property string makerDomain: "orlanthe.app"
    readonly property string version: root.context ? root.context.version : "0"
    property bool acknowledgements: false

    spacing: 0

    SettingsAcknowledgements {
        id: shipped
        objectName: "acknowledgements"
    }

    ColumnLayout {
        objectName: "header"
        Layout.fillWidth: true
        Layout.topMargin: 18
        Layout.bottomMargin: 6
        spacing: 0

        // Drawn at 104 and taking 88 of the column, as the icon's own margin is transparent.
        Item {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 88
            implicitHeight: 88
            Image {
                objectName: "icon"
                anchors.centerIn: parent
                width: 104
                height: 104
                source: "qrc:/Pellmar/Common/app.orlanthe.vavi.svg"
                sourceSize: Qt.size(208, 208)
                smooth: true
                mipmap: true
            }
        }
        Text {
            objectName: "appName"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 14
            text: "Pellmar Clipboard"
            textFormat: Text.PlainText
            font.pixelSize: 22
            font.weight: Font.Bold
            font.letterSpacing: -0.33
            color: AppStyle.ink
        }
        Text {
            objectName: "versionLine"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 3
            text: "Version " + root.version
            textFormat: Text.PlainText
            font.pixelSize: 13 // 12.5 points, rounded as the palette rounds its fonts
            color: AppStyle.inkSecondary
        }
        Text {
            objectName: "tagline"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: "Everything you copy, one keystroke away."
            textFormat: Text.PlainText
            font.pixelSize: 13 // 12.5 points, rounded as the palette rounds its fonts
            color: AppStyle.inkSecondary
        }
        // Stretches the header to the page, whatever its lines measure, so they centre on the
        // page; it has no height of its own.
        Item {
            Layout.fillWidth: true
        }
    }

    SettingsHeading {
        text: "Updates"
    }
    SettingsGroup {
        objectName: "updatesGroup"
        Loader {
            Layout.fillWidth: true
            sourceComponent: root.context && root.context.updater ? updatesBlock : fallbackRow
        }
        Component {
            id: updatesBlock
            AboutUpdates {
                updater: root.context.updater
                version: root.version
            }
        }
        Component {
            id: fallbackRow
            FormRow {
                objectName: "fallbackRow"
                title: "Pellmar Clipboard " + root.version
                detail: "Updates come with the app from " + root.makerDomain + "."
                FormButton {
                    objectName: "fallbackButton"
                    title: "Check for Updates"
                    enabled: false
                    opacity: 0.5
                }
            }
        }
    }

    SettingsGroup {
        objectName: "moreGroup"
        Layout.topMargin: 16

        SettingsPressableRow {
            objectName: "acknowledgementsRow"
            title: "Acknowledgements"
            LineSymbol {
                objectName: "chevron"
                name: root.acknowledgements ? "chevron.down" : "chevron.right"
                size: 11
                color: AppStyle.glyphMuted
            }
            onClicked: root.acknowledgements = !root.acknowledgements
        }
        ColumnLayout {
            objectName: "acknowledgementsText"
            Layout.fillWidth: true
            Layout.bottomMargin: 12
            spacing: 8
            // Folded once faded out; it fades out whole before the rows below move up.
            visible: opacity > 0
            opacity: root.acknowledgements ? 1 : 0
            Behavior on opacity {
                NumberAnimation {
                    duration: PellmarMotion.standard.duration
                    easing: PellmarMotion.standard.easing
                }
            }

            Text {
                objectName: "privacyNote"
                Layout.fillWidth: true
                text: "Private copies are recognised by the kde.org convention: the x-kde-passwordManagerHint that password managers put on what they copy."
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: AppStyle.ink
            }
            Repeater {
                model: shipped.entries
                delegate: RowLayout {
                    id: entry
                    required property var modelData
                    required property int index
                    objectName: "library-" + modelData.name
                    Layout.fillWidth: true
                    spacing: 10
                    Text {
                        objectName: "sentence"
                        Layout.fillWidth: true
                        text: entry.modelData.sentence
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: AppStyle.inkSecondary
                    }
                    FormButton {
                        objectName: "viewLicence"
                        visible: entry.modelData.hasText
                        title: "View Licence"
                        onClicked: {
                            licence.title = entry.modelData.name
                            licence.text = shipped.licenceText(entry.modelData.name)
                            licence.open()
                        }
                    }
                }
            }
        }
        FormDivider {}
        SettingsPressableRow {
            objectName: "helpRow"
            title: root.makerDomain
            RowLayout {
                spacing: 8
                Text {
                    text: "Help and support"
                    textFormat: Text.PlainText
                    font.pixelSize: 13
                    color: AppStyle.inkSecondary
                }
                LineSymbol {
                    name: "chevron.right"
                    size: 11
                    color: AppStyle.glyphMuted
                }
            }
            onClicked: {
                if (root.context)
                    root.context.open("https://" + root.makerDomain)
            }
        }
    }

    SettingsLicenceView {
        id: licence
        objectName: "licenceView"
    }
}
