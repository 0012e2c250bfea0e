/*
 * Checks two pieces of the detail pane's layout arithmetic: the frame that follows from the pane's
 * width, and how many pinboard chips fit on a line. Both are pure functions of numbers, so the
 * tables sit right on the edges where a result flips.
 */
#include "app/library/detail/DetailLayout.h"

#include <gtest/gtest.h>

using app::DetailLayout;

namespace {

TEST(DetailLayoutTest, FrameFollowsTheWidth)
{
    struct Case {
        double width;
        DetailLayout::Frame frame;
    };
    // The insets take 48 when compact and 76 otherwise, so the room drops from 471.5 to 444 as the
    // width reaches 520. Stacking ends when the room reaches 540: 616 - 76. A width of 0 gives
    // -48, so available can be negative.
    const Case cases[] = {
        {519, {.compact = true, .leadingInset = 24, .trailingInset = 24, .available = 471, .stacked = true, .gridSpacing = 20}},
        {519.5, {.compact = true, .leadingInset = 24, .trailingInset = 24, .available = 471.5, .stacked = true, .gridSpacing = 20}},
        {520, {.compact = false, .leadingInset = 36, .trailingInset = 40, .available = 444, .stacked = true, .gridSpacing = 20}},
        {559, {.compact = false, .leadingInset = 36, .trailingInset = 40, .available = 483, .stacked = true, .gridSpacing = 20}},
        {615.5, {.compact = false, .leadingInset = 36, .trailingInset = 40, .available = 539.5, .stacked = true, .gridSpacing = 20}},
        {616, {.compact = false, .leadingInset = 36, .trailingInset = 40, .available = 540, .stacked = false, .gridSpacing = 28}},
        {0, {.compact = true, .leadingInset = 24, .trailingInset = 24, .available = -48, .stacked = true, .gridSpacing = 20}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(DetailLayout::frame(c.width), c.frame) << c.width;
}

TEST(DetailLayoutTest, ChipsShownAreTheMostOfThreeThatFit)
{
    // Chips 60, 70 and 80 wide; "+N" texts 20 wide. Lines: one chip 60 (+28 with a count), two
    // 138 (+28), three 226 (+28).
    const QList<double> chips{60, 70, 80};
    // Each gap is 8, so 60 + 8 + 70 = 138, and a count adds 8 + 20 = 28.
    const QList<double> counts{20, 20, 20};
    struct Case {
        int boards;
        double room;
        int shown;
    };
    // Four boards need 226 + 28 = 254 for three chips and a count; at 253 two chips remain, down
    // to 138 + 28 = 166. One chip stays even with no room.
    const Case cases[] = {
        {0, 1000, 0},
        {1, 1000, 1}, {1, 10, 1}, // one board: one chip, never "+1"
        {2, 138, 2}, {2, 137.5, 1}, {2, 10, 1},
        {3, 226, 3}, {3, 225, 2}, {3, 137, 1},
        {4, 254, 3}, {4, 253, 2}, {4, 166, 2}, {4, 165, 1}, {4, 0, 1},
        {5, 1000, 3}, {5, 200, 2}, {5, 100, 1},
    };
    for (const Case &c : cases) {
        // At most three chip widths are passed, while the board count stays whole; first() needs a
        // length within the list, hence the minimum.
        const QList<double> made = chips.first(std::min<qsizetype>(c.boards, chips.size()));
        EXPECT_EQ(DetailLayout::chipsShown(c.boards, made, counts, c.room), c.shown)
            << c.boards << " boards in " << c.room;
    }
}

} // namespace
