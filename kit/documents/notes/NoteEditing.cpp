/*
 * Narrows two versions of a text to the one stretch that differs, by matching units from the front
 * and then from the back and pulling both edges out to whole characters. selection then maps the
 * two ends of a selection across that stretch, so its result depends on where changedRanges puts
 * the edges.
 */
#include "kit/documents/notes/NoteEditing.h"

#include "kit/foundation/Graphemes.h"

#include <algorithm>

namespace kit {

NoteEditing::Change NoteEditing::changedRanges(QStringView before, QStringView after)
{
    const qsizetype la = before.size();
    const qsizetype lb = after.size();
    const qsizetype shorter = std::min(la, lb);
    qsizetype p = 0;
    while (p < shorter && before[p] == after[p])
        ++p;
    // Back to where a character starts in both texts; moving in one may land inside a
    // character of the other, so until neither moves it.
    for (bool moved = true; moved;) {
        moved = false;
        if (p > 0 && p < la) {
            if (const qsizetype start = graphemeAround(before, p).first; start < p) {
                p = start;
                moved = true;
            }
        }
        if (p > 0 && p < lb) {
            if (const qsizetype start = graphemeAround(after, p).first; start < p) {
                p = start;
                moved = true;
            }
        }
    }
    // The common end may use only what the common start left over, so the two never overlap: "aa"
    // to "aaa" gives p = 2 and room = 0, an insertion of one unit at 2.
    const qsizetype room = shorter - p;
    qsizetype s = 0;
    while (s < room && before[la - 1 - s] == after[lb - 1 - s])
        ++s;
    // The common end shrinks until it starts where a character starts in both texts.
    while (s > 0) {
        const qsizetype pass = s;
        // An edge inside a character moves to that character's end, which gives the whole
        // character to the change. s can only fall, so the loop ends.
        if (const auto [start, end] = graphemeAround(before, la - s); start < la - s)
            s = std::min(s, la - end);
        if (const qsizetype u = lb - s; u < lb) {
            if (const auto [start, end] = graphemeAround(after, u); start < u)
                s = std::min(s, lb - end);
        }
        if (s <= 0) {
            s = 0;
            break;
        }
        if (s == pass)
            break;
    }
    return Change{.replaced = {p, la - s - p}, .replacing = {p, lb - s - p}};
}

NoteEditing::Range NoteEditing::selection(Range selected, QStringView before, QStringView after)
{
    const Change change = changedRanges(before, after);
    const qsizetype lb = after.size();
    // With 3 units at 2 replaced by 1, position 2 stays, 4 goes to 3 and 7 goes to 5.
    const auto moved = [&](qsizetype position) {
        if (position <= change.replaced.location)
            return position;
        if (position < change.replaced.end())
            return change.replacing.end();
        return position + (lb - before.size());
    };
    const qsizetype start = std::clamp<qsizetype>(moved(selected.location), 0, lb);
    const qsizetype end = std::clamp<qsizetype>(moved(selected.end()), start, lb);
    return Range{start, end - start};
}

} // namespace kit
