import QtQuick
import Pellmar.Panel
import Pellmar.Common

// The actions of the copy the action list is open on, in the model's order, with a header
// before each run of one section; faded out over its lower fifth. A click selects an action,
// a double click also runs it; keys never reach this view. The rows and every choice about
// them come from PanelActionListModel over the panel model.
Item {
    id: root
    objectName: "actionList"

    // The VaviPanelModel.
    required property QtObject model
    // Carries out a VaviPanelModel effect.
    property var perform: function(effect) {}
    readonly property alias view: list
    readonly property alias rows: rows

    PanelActionListModel {
        id: rows
        panelModel: root.model
        onShowRequested: row => list.positionViewAtIndex(row, ListView.Contain)
    }

    ListView {
        id: list
        objectName: "list"
        anchors.fill: parent
        model: rows
        spacing: 0
        topMargin: 2
        bottomMargin: 44
        leftMargin: 10
        rightMargin: 10
        boundsBehavior: Flickable.StopAtBounds
        highlightFollowsCurrentItem: false
        // Scrolled rows end at the list's edges, under the pills above it too; the shaders'
        // layer clips them as well, the software renderer only so.
        clip: true
        // Only the scene graph with shaders draws the fade; the software renderer shows the list
        // unfaded.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.effect: PanelMask {
            mask: fade
        }

        delegate: Column {
            id: entry

            required property int index
            required property string actionID
            required property string title
            required property string section
            required property var symbol
            required property var glyph
            required property int glyphSize
            required property string iconTone
            required property string trailing
            required property bool trailingIsExample
            required property bool selected
            required property bool showsHeader

            width: ListView.view.width - 20
            // A screen reader reads an action by its title and its key, and hears the current
            // one as the arrows move it.
            Accessible.role: Accessible.ListItem
            Accessible.name: entry.trailing !== "" && !entry.trailingIsExample ? entry.title + ", " + entry.trailing
                                                                               : entry.title
            Accessible.selected: entry.selected
            Accessible.selectable: true

            Text {
                objectName: "header"
                visible: entry.showsHeader
                width: parent.width
                leftPadding: 10
                topPadding: 10
                bottomPadding: 4
                text: entry.section
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: GlassStyle.sectionFont
                color: GlassStyle.tertiaryText
            }

            PanelActionRow {
                objectName: "row"
                width: parent.width
                height: 36
                title: entry.title
                symbol: entry.symbol
                glyph: entry.glyph
                glyphSize: entry.glyphSize
                iconTone: entry.iconTone
                trailing: entry.trailing
                trailingIsExample: entry.trailingIsExample
                selected: entry.selected

                MouseArea {
                    objectName: "pointer"
                    anchors.fill: parent
                    acceptedButtons: Qt.LeftButton
                    onClicked: rows.select(entry.index)
                    // Running may close the list and this row with it: the handler is read first.
                    onDoubleClicked: {
                        const perform = root.perform
                        perform(rows.run(entry.index))
                    }
                }
            }
        }

        footer: Item {
            width: ListView.view.width - 20
            height: empty.visible ? empty.implicitHeight : 0

            Text {
                id: empty
                objectName: "empty"
                width: parent.width
                visible: rows.emptyText !== ""
                topPadding: 40
                text: rows.emptyText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                horizontalAlignment: Text.AlignHCenter
                font.pixelSize: 13
                color: GlassStyle.tertiaryText
            }
        }
    }

    Rectangle {
        id: fade
        anchors.fill: list
        visible: false
        gradient: Gradient {
            GradientStop { position: 0; color: "black" }
            GradientStop { position: 0.78; color: "black" }
            GradientStop { position: 0.98; color: "transparent" }
        }
    }
}
