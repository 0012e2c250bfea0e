/*
 * Checks the library's column widths with three tables of cases over LibraryColumns: reading a
 * stored value, fitting it to the window, and turning a divider drag into a width to store.
 * Reading and showing are separate steps: storedWidth lets an out-of-range number such as -20
 * through, and listWidth raises or cuts it when it is shown. A drag has its own rule, since what
 * it stores must already lie in range.
 */
#include "app/library/columns/LibraryColumns.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <limits>

using app::LibraryColumns;
using namespace Qt::StringLiterals;

namespace {

// NaN compares false with any bound, so a plain range check would let it slip through; the cases
// that use it expect a usable number back.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();

// The list column's width: the window at its minimum of 900 leaves a detail column of 900 − 256
// with the sidebar and 900 without.
struct WidthCase {
    const char *name;
    double container;
    double stored;
    double shown;
};

class LibraryListWidth : public testing::TestWithParam<WidthCase> {};

TEST_P(LibraryListWidth, HoldsTheStoredWidthToTheRoomTheWindowHas)
{
    // A NaN result fails here too, because NaN equals nothing, not even itself.
    EXPECT_DOUBLE_EQ(LibraryColumns::listWidth(GetParam().container, GetParam().stored), GetParam().shown);
}

// The shown width can fall below the stored minimum of 320: a container of 644 brings a stored 400
// down to 264, and one of 300 stops at the same 264.
INSTANTIATE_TEST_SUITE_P(
    Widths, LibraryListWidth,
    testing::Values(WidthCase{"a fresh install on a wide window", 1064, 400, 400},
                    WidthCase{"the smallest window with the sidebar", 900 - 256, 400, 264},
                    WidthCase{"the smallest window without the sidebar", 900, 400, 400},
                    WidthCase{"a stored 100 shows as 320", 1064, 100, 320},
                    WidthCase{"a stored 900 shows as 560", 1200, 900, 560},
                    WidthCase{"a narrow window never goes below 264", 300, 900, 264},
                    WidthCase{"a stored NaN shows the default", 1064, nan, 400},
                    WidthCase{"a stored infinity shows the default", 1064, infinity, 400},
                    WidthCase{"a negative stored width shows as 320", 1064, -50, 320},
                    WidthCase{"a window of no known width", nan, 500, 500}),
    testenv::caseName);

struct DragCase {
    const char *name;
    double start;
    // Movement added to the start: 400 and 37.5 give 437.5.
    double dx;
    double stored;
};

class LibraryDividerDrag : public testing::TestWithParam<DragCase> {};

TEST_P(LibraryDividerDrag, StoresOnlyWidthsInRange)
{
    EXPECT_DOUBLE_EQ(LibraryColumns::dragged(GetParam().start, GetParam().dx), GetParam().stored);
}

// A drag may begin at 264 because a small window shows that width; 264 + 1 = 265 is then raised to
// 320. A NaN move counts as none, while a NaN start is replaced by 400, so a move of 10 gives 410.
INSTANTIATE_TEST_SUITE_P(
    Drags, LibraryDividerDrag,
    testing::Values(DragCase{"a drag from 264 stores at least 320", 264, 1, 320},
                    DragCase{"a drag in range stores its width", 400, 37.5, 437.5},
                    DragCase{"far right stores 560", 400, 5000, 560},
                    DragCase{"far left stores 320", 400, -5000, 320},
                    DragCase{"no movement keeps the width", 480, 0, 480},
                    DragCase{"a NaN move keeps the start", 480, nan, 480},
                    DragCase{"a NaN start begins at the default", nan, 10, 410}),
    testenv::caseName);

struct StoredCase {
    const char *name;
    QVariant value;
    double width;
};

class LibraryStoredWidth : public testing::TestWithParam<StoredCase> {};

TEST_P(LibraryStoredWidth, ReadsWhatUserDefaultsHold)
{
    EXPECT_DOUBLE_EQ(LibraryColumns::storedWidth(GetParam().value), GetParam().width);
}

// Absent, unparsable and non-finite values all fall back to 400; 1e400 belongs with them because
// it overflows a double.
INSTANTIATE_TEST_SUITE_P(
    Stored, LibraryStoredWidth,
    testing::Values(StoredCase{"absent", QVariant(), 400}, StoredCase{"a number", QVariant(450.5), 450.5},
                    StoredCase{"a number as text", QVariant(u"333"_s), 333},
                    StoredCase{"letters", QVariant(u"abc"_s), 400},
                    StoredCase{"NaN as text", QVariant(u"nan"_s), 400},
                    StoredCase{"past the largest double", QVariant(u"1e400"_s), 400},
                    StoredCase{"negative is kept for the view to hold", QVariant(u"-20"_s), -20}),
    testenv::caseName);

} // namespace
