import QtQuick
import Pellmar.Panel
import Pellmar.Common

// Short facts of a copy on one line ("1,234 characters", "56 words", "7 lines"), the most
// telling first; nothing at all when there are none. Given less `room` than they need, the
// last facts drop whole and a first fact too long on its own elides, so the line never grows
// past the room it has.
Row {
    id: root

    required property var parts
    // The widest the line may be.
    property real room: Infinity
    // The name each fact's text goes by, for tests.
    property string factName: "stat"

    // How many facts fit whole in `room`; the first always shows.
    readonly property int shownCount: {
        let used = 0
        let count = 0
        for (let i = 0; i < texts.count; ++i) {
            const text = texts.itemAt(i)
            if (text === null)
                return Math.min(1, texts.count)
            used += (i > 0 ? spacing : 0) + text.implicitWidth
            if (used > room)
                break
            ++count
        }
        return Math.max(count, Math.min(1, texts.count))
    }

    spacing: 14
    visible: parts.length > 0

    // Made by count: the selection moves with every keystroke, and a new copy's facts
    // rebind the texts already made instead of making them again.
    Repeater {
        id: texts
        model: root.parts.length

        delegate: Text {
            required property int index
            objectName: root.factName
            visible: index < root.shownCount
            width: Math.min(implicitWidth, root.room)
            text: root.parts[index] ?? ""
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font: GlassStyle.countFont
            color: GlassStyle.tertiaryText
        }
    }
}
