import QtQuick
import QtQuick.Layouts
import Pellmar.Settings
import Pellmar.Common

// The Capture page: which kinds of copy are kept, recognising details, images, links and the
// copies left out. Every control reads the engine's settings and writes one field per change; a
// kind box writes each of its kinds on its own.
ColumnLayout {
    id: root

    property QtObject engine

    readonly property var kinds: [
        { title: "Text and rich text", symbol: "text.alignleft", kinds: ["text", "richText"] },
        { title: "Links", symbol: "link", kinds: ["link"] },
        { title: "Images and screenshots", symbol: "photo", kinds: ["image"] },
        { title: "Files and folders", symbol: "doc", kinds: ["file"] },
        { title: "Colours", symbol: "circle.lefthalf.filled", kinds: ["color"] },
        { title: "Code", symbol: "chevron.left.forwardslash.chevron.right", kinds: ["code"] },
    ]
    readonly property var windowSettings: fields.values.window ? fields.values.window : ({})
    readonly property var kept: fields.values.keptKinds ? fields.values.keptKinds : []

    spacing: 0

    SettingsValues {
        id: fields
        engine: root.engine
    }

    SettingsHeading {
        text: "Keep these kinds"
        first: true
    }
    SettingsGroup {
        GridLayout {
            objectName: "kinds"
            Layout.fillWidth: true
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            columns: 2
            rowSpacing: 0
            columnSpacing: 20

            Repeater {
                model: root.kinds
                delegate: SettingsCheckBox {
                    required property var modelData
                    objectName: "kind-" + modelData.title
                    Layout.fillWidth: true
                    Layout.minimumWidth: 10
                    title: modelData.title
                    symbol: modelData.symbol
                    // On only while every kind of the entry is kept.
                    isOn: modelData.kinds.every(kind => root.kept.indexOf(kind) >= 0)
                    onToggled: on => fields.keepKinds(modelData.kinds, on)
                }
            }
        }
        FormDivider {}
        FormRow {
            objectName: "detailsRow"
            title: "Recognise email addresses, phone numbers, numbers and codes"
            detail: "Found on this computer, so filters and previews treat them well."
            SettingsSwitch {
                objectName: "detailsSwitch"
                label: "Recognise details"
                isOn: root.windowSettings.recognisesDetails === true
                onToggled: on => fields.write("window.recognisesDetails", on)
            }
        }
    }

    SettingsHeading {
        text: "Images"
    }
    SettingsGroup {
        FormRow {
            objectName: "imageLimitRow"
            title: "Largest image to keep"
            SettingsFieldPopUp {
                objectName: "imageLimitPopUp"
                label: "Largest image to keep"
                source: fields
                path: "imageLimit"
            }
        }
        FormDivider {}
        FormRow {
            objectName: "keepRow"
            title: "Keep"
            detail: root.windowSettings.keepsImages === "compressed"
                    ? "New images without transparency are kept as smaller JPEG copies." : ""
            SettingsSegments {
                id: keepSegments
                objectName: "keepSegments"
                readonly property var entries: SettingsWords.choices("window.keepsImages")
                label: "Keep images as"
                options: entries.map(entry => entry.value)
                title: function(option) { return keepSegments.entries.find(entry => entry.value === option).title }
                selection: root.windowSettings.keepsImages
                onPicked: option => fields.write("window.keepsImages", option)
            }
        }
        FormDivider {}
        FormRow {
            objectName: "textInImagesRow"
            title: "Find text in images"
            badge: "1.1"
            detail: "So a screenshot can be found by its words. Read on this computer."
            SettingsSwitch {
                objectName: "textInImagesSwitch"
                label: "Find text in images"
                enabled: false
                isOn: false
            }
        }
    }

    SettingsHeading {
        text: "Links"
    }
    SettingsGroup {
        FormRow {
            objectName: "trackingRow"
            title: "Strip tracking from links when they’re copied"
            detail: "Removes utm_source and friends. Nothing is ever fetched."
            SettingsSwitch {
                objectName: "trackingSwitch"
                label: "Strip tracking from links"
                isOn: root.windowSettings.stripsTrackingOnCopy === true
                onToggled: on => fields.write("window.stripsTrackingOnCopy", on)
            }
        }
    }

    SettingsHeading {
        text: "Ignore"
    }
    SettingsGroup {
        FormRow {
            objectName: "spacesRow"
            title: "Copies of only spaces"
            // Says what the stored switch does; it has no control here.
            Text {
                objectName: "spacesState"
                text: root.windowSettings.ignoresSpacesOnly === false ? "Kept" : "Always left out"
                textFormat: Text.PlainText
                font.pixelSize: 13 // 12.5 points, rounded as the palette rounds its fonts
                color: AppStyle.inkTertiary
            }
        }
        FormDivider {}
        FormRow {
            objectName: "shortestRow"
            title: "Copies shorter than"
            SettingsPopUp {
                id: shortest
                objectName: "shortestPopUp"
                readonly property var entries: SettingsWords.choices("shortestCopyLength")
                label: "Copies shorter than"
                options: entries.map(entry => entry.value)
                title: function(option) {
                    const entry = shortest.entries.find(candidate => candidate.value === option)
                    return entry ? entry.title : String(option)
                }
                selection: fields.shortestCopyLength
                onPicked: option => fields.writeShortestCopyLength(option)
            }
        }
    }
}
