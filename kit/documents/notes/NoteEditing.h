#pragma once

#include <QStringView>

namespace kit {

// Helpers for an editor whose note text is replaced by a newer version from another program:
// which part changed, and where the user's selection goes. Positions are UTF-16 units, as
// text views count them, and a change never splits a character the user sees as one.
struct NoteEditing {
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;
        qsizetype end() const { return location + length; }
        friend bool operator==(const Range &, const Range &) = default;
    };
    // The replaced range of the old text and the replacing range of the new; both start at
    // the same location.
    struct Change {
        Range replaced;
        Range replacing;
        friend bool operator==(const Change &, const Change &) = default;
    };

    // Linear in the lengths: the common start and end are compared unit by unit.
    static Change changedRanges(QStringView before, QStringView after);
    // A selection before the change stays, one after it moves with the text, and an end
    // inside the replaced text goes to the end of the replacing text. Held within the new text.
    static Range selection(Range selected, QStringView before, QStringView after);
};

} // namespace kit
