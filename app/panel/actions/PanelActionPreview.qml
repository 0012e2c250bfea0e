import QtQuick
import QtQuick.Layouts
import Pellmar.Panel
import Pellmar.Common

// Beside the action list: what the selected action does to the copy. A transform or colour
// conversion shows its result in place of the copy's text, ringed, with how much it changes
// and the buttons that keep it as a new copy or paste it; any other action shows the copy
// itself and one button that runs it. Which is PanelActionPreviewModel's choice.
Item {
    id: root
    objectName: "actionPreview"

    // The VaviPanelModel.
    required property QtObject model
    // Stands for the engine: makes the copy the header and body show.
    required property PreviewMaker previews
    // Carries out a VaviPanelModel effect.
    property var perform: function(effect) {}
    readonly property alias preview: facts

    // The action item as the header and body show it, made anew for another copy.
    property PreviewCopy copy: null
    function refreshCopy() {
        copy = facts.itemID !== "" ? root.previews.copyOf(root.model, facts.itemID, root) : null
    }

    PanelActionPreviewModel {
        id: facts
        panelModel: root.model
        onItemIDChanged: root.refreshCopy()
    }
    Component.onCompleted: refreshCopy()

    // Runs `action` and hands its effect on. Running may close this view, so the handler is
    // read before.
    function hand(action) {
        const perform = root.perform
        perform(action())
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        spacing: 12

        RowLayout {
            objectName: "resultHeader"
            visible: facts.makesText
            Layout.fillWidth: true
            Layout.preferredHeight: 22
            spacing: 8
            KindBadge {
                objectName: "badge"
                title: facts.badgeTitle
                tinted: true
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 8 }
            Text {
                objectName: "note"
                text: "Nothing changes until you paste"
                textFormat: Text.PlainText
                maximumLineCount: 1
                elide: Text.ElideRight
                Layout.maximumWidth: implicitWidth
                Layout.fillWidth: true
                font: GlassStyle.previewBodyFont
                color: GlassStyle.tertiaryText
            }
        }

        PreviewHeader {
            objectName: "header"
            visible: !facts.makesText
            Layout.fillWidth: true
            item: root.copy
            showsAppIcon: root.previews.showsAppIcons
            previews: root.previews
        }

        PreviewBody {
            objectName: "body"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.minimumWidth: 0
            Layout.minimumHeight: 0
            item: root.copy
            previews: root.previews
            replacement: facts.hasResult ? facts.result : undefined
            ring: facts.hasResult
        }

        // What the result changes; the last facts drop when the column is short.
        PreviewStats {
            objectName: "summary"
            visible: facts.hasResult
            Layout.fillWidth: true
            parts: [facts.wordsText, facts.charactersText, facts.linesText]
            room: width
            factName: "summaryText"
        }

        // The copy's own statistics, when there is no result to summarise.
        Item {
            objectName: "copyStats"
            visible: !facts.hasResult && root.copy !== null && root.copy.stats.length > 0
            Layout.fillWidth: true
            implicitHeight: stats.implicitHeight
            PreviewStats {
                id: stats
                parts: root.copy !== null ? root.copy.stats : []
                room: parent.width
            }
        }

        RowLayout {
            objectName: "buttons"
            Layout.fillWidth: true
            Layout.preferredHeight: 32
            Layout.minimumHeight: 32
            spacing: 8
            PanelButton {
                objectName: "saveAsNewCopy"
                visible: facts.buttons === "result"
                title: "Save as New Copy"
                key: "⌘↩"
                onClicked: root.hand(facts.saveAsNewCopy)
            }
            Item { Layout.fillWidth: true; Layout.minimumWidth: 6 }
            PanelButton {
                objectName: "run"
                visible: facts.buttons !== "none"
                title: facts.primaryTitle
                key: "↩"
                primary: true
                onClicked: root.hand(facts.run)
            }
        }
    }
}
