/*
 * Checks how the difference between two note texts is reduced to one changed range in each, and
 * how a selection in the old text is carried into the new one. Each row feeds the same pair of
 * texts to both steps, so its expected change explains its expected selection. Several rows use
 * characters made of more than one UTF-16 unit, which a comparison unit by unit would cut in two.
 */
#include "kit/documents/notes/NoteEditing.h"

#include <gtest/gtest.h>

#include <QString>

using namespace Qt::StringLiterals;

namespace {

using kit::NoteEditing;

struct EditRow {
    const char *name;
    QString before;
    QString after;
    NoteEditing::Change change;
    NoteEditing::Range selected;
    NoteEditing::Range moved;
};

} // namespace

// Each row: the change between two texts, and where a selection in the old text goes.
TEST(NoteEditingTest, ChangesCoverWholeCharactersAndSelectionsFollowTheText)
{
    // Ranges are {start, length} in UTF-16 units, and a change gives the old text's range first.
    // From "hello world" to "hello there" both are {6, 5}; a caret at 8 lies inside the replaced
    // part, so it moves to that part's new end, 6 + 5 = 11.
    const EditRow rows[] = {
        {"equal texts", u"abc"_s, u"abc"_s, {{3, 0}, {3, 0}}, {1, 1}, {1, 1}},
        {"from empty", QString(), u"hello"_s, {{0, 0}, {0, 5}}, {0, 0}, {0, 0}},
        {"appending keeps a caret at the old end", u"abc"_s, u"abcde"_s, {{3, 0}, {3, 2}}, {3, 0}, {3, 0}},
        {"insertion before a caret", u"abcd"_s, u"abXYcd"_s, {{2, 0}, {2, 2}}, {3, 0}, {5, 0}},
        {"caret inside replaced text", u"hello world"_s, u"hello there"_s, {{6, 5}, {6, 5}}, {8, 0}, {11, 0}},
        {"second half of a surrogate pair", u"a\U0001F600b"_s, u"a\U0001F601b"_s, {{1, 2}, {1, 2}}, {3, 0}, {3, 0}},
        {"combining mark", u"ae\u0301b"_s, u"ae\u0300b"_s, {{1, 2}, {1, 2}}, {4, 0}, {4, 0}},
        {"emoji joined by ZWJ", u"x\U0001F469\u200D\U0001F4BBy"_s, u"x\U0001F469\u200D\U0001F52Cy"_s, {{1, 5}, {1, 5}}, {3, 0}, {6, 0}},
        {"common end inside a character", u"ab\u0301"_s, u"a\u0301"_s, {{0, 3}, {0, 2}}, {0, 3}, {0, 2}},
        {"selection past the end", u"abc"_s, u"abcd"_s, {{3, 0}, {3, 1}}, {1, 10}, {1, 3}},
        {"deletion before a selection", u"0123456789"_s, u"0156789"_s, {{2, 3}, {2, 0}}, {6, 2}, {3, 2}},
    };
    for (const EditRow &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NoteEditing::changedRanges(row.before, row.after), row.change);
        EXPECT_EQ(NoteEditing::selection(row.selected, row.before, row.after), row.moved);
    }
}
