/*
 * These tests fix the arithmetic that decides where a window opens and how large it is. They go
 * from the first size for a screen, through reading back a stored frame, to the full placement,
 * which brings both together with a minimum size and the window manager's decoration. The last
 * tests check the two steps beneath that, taking the decoration off the visible area and centring
 * in what is left. Everything works on plain rectangles passed in, so no real screen or window is
 * needed.
 */
#include "app/common/WindowFrame.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::WindowFrame;
using namespace Qt::StringLiterals;

namespace {

struct SizeCase {
    const char *name;
    // None stands for having no screen at all, which must still give a usable size: the largest
    // one.
    std::optional<QRect> visible;
    QSize size;
};

class LibraryWindowFirstSize : public testing::TestWithParam<SizeCase> {};

TEST_P(LibraryWindowFirstSize, LeavesRoomOnSmallScreensAndStopsAtTheLargest)
{
    // Width gives up 80 and height 60, and each is then capped on its own at 1320 by 820: 1200 by
    // 800 gives 1120 by 740, while 3000 by 700 gives 1320 by 640.
    EXPECT_EQ(WindowFrame::firstSize(GetParam().visible), GetParam().size);
}

// GoogleTest accepts only letters, digits and underscores in these names, so the spaces here
// depend on testenv::caseName replacing them.
INSTANTIATE_TEST_SUITE_P(
    Sizes, LibraryWindowFirstSize,
    testing::Values(SizeCase{"1200 by 800", QRect(0, 0, 1200, 800), QSize(1120, 740)},
                    SizeCase{"2560 by 1440", QRect(0, 0, 2560, 1440), QSize(1320, 820)},
                    SizeCase{"wide but short", QRect(0, 25, 3000, 700), QSize(1320, 640)},
                    SizeCase{"no screen", std::nullopt, QSize(1320, 820)}),
    testenv::caseName);

const QList<QRect> oneScreen{QRect(0, 0, 1920, 1080)};

struct RestoreCase {
    const char *name;
    // A variant, because a setting can be absent or of another type; a usable one is text holding
    // x, y, width and height, parted by spaces.
    QVariant stored;
    QList<QRect> screens;
    // None means the stored value is refused as a whole, not repaired.
    std::optional<QRect> frame;
};

class LibraryWindowRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(LibraryWindowRestore, RestoresOnlyAFrameAScreenShows)
{
    EXPECT_EQ(WindowFrame::restored(GetParam().stored, GetParam().screens), GetParam().frame);
}

// A frame partly off the screen is kept as it is: the round trip starts at x -40 and still shows.
// One starting at x 2000 misses a screen 1920 wide, and comes back only when a second screen
// covers that place. A size below the minimum is raised, 300 by 200 to 900 by 560, but a negative
// one is refused.
INSTANTIATE_TEST_SUITE_P(
    Frames, LibraryWindowRestore,
    testing::Values(
        RestoreCase{"a frame on the screen", u"100 80 1000 700"_s, oneScreen, QRect(100, 80, 1000, 700)},
        RestoreCase{"round trip", WindowFrame::stored(QRect(-40, 5, 1200, 900)), oneScreen,
                    QRect(-40, 5, 1200, 900)},
        RestoreCase{"a frame on a screen that is gone", u"2000 100 1000 700"_s, oneScreen, std::nullopt},
        RestoreCase{"a frame on the second screen", u"2000 100 1000 700"_s,
                    QList<QRect>{QRect(0, 0, 1920, 1080), QRect(1920, 0, 1920, 1080)}, QRect(2000, 100, 1000, 700)},
        RestoreCase{"smaller than the minimum grows to it", u"10 10 300 200"_s, oneScreen, QRect(10, 10, 900, 560)},
        RestoreCase{"letters", u"abc"_s, oneScreen, std::nullopt},
        RestoreCase{"NaN", u"nan 0 1000 700"_s, oneScreen, std::nullopt},
        RestoreCase{"past every screen", u"1e400 0 1000 700"_s, oneScreen, std::nullopt},
        RestoreCase{"a negative size", u"0 0 -1000 700"_s, oneScreen, std::nullopt},
        RestoreCase{"too few numbers", u"0 0 1000"_s, oneScreen, std::nullopt},
        RestoreCase{"not text", QVariant(12), oneScreen, std::nullopt},
        RestoreCase{"absent", QVariant(), oneScreen, std::nullopt},
        RestoreCase{"no screens", u"100 80 1000 700"_s, QList<QRect>{}, std::nullopt}),
    testenv::caseName);

// A 1280 by 800 screen at a scale factor of 1.5 shows 853 by 533 points, less a panel at its
// top; the windows opened on it, with or without a frame kept at another scale, lie inside it
// whole and may be made no larger than it.
const QRect scaledScreen(0, 27, 853, 506);

struct PlaceCase {
    const char *name;
    QVariant stored;
    // The smallest size the window asks for; the placement may lower it to what the screen can
    // hold.
    QSize least;
    QSize first;
    WindowFrame::Placement placed;
    // The window manager's frame round the window: its title bar and borders.
    QMargins decoration{};
};

class LibraryWindowPlace : public testing::TestWithParam<PlaceCase> {};

TEST_P(LibraryWindowPlace, OpensInsideTheScreenAtAScaleOfOneAndAHalf)
{
    const PlaceCase &c = GetParam();
    // The one screen is passed both in the list and by itself, so a kept frame and a first show
    // are measured against the same area.
    const WindowFrame::Placement placed =
        WindowFrame::place(c.stored, {scaledScreen}, scaledScreen, c.least, c.first, c.decoration);
    EXPECT_EQ(placed, c.placed) << placed.frame.x() << ' ' << placed.frame.y() << ' ' << placed.frame.width() << ' '
                                << placed.frame.height() << " least " << placed.minimum.width() << ' '
                                << placed.minimum.height();
    // The frame excludes the decoration, so it is added back first: 17, 43, 820 by 489 grows to
    // 16, 27, 822 by 506, which ends exactly at the screen's bottom, 533.
    EXPECT_TRUE(scaledScreen.contains(placed.frame.marginsAdded(c.decoration)))
        << "larger than the screen, or its title bar off it";
    // A minimum larger than the screen would force the window past its edges, whatever frame was
    // chosen.
    EXPECT_LE(placed.minimum.width(), scaledScreen.width());
    EXPECT_LE(placed.minimum.height(), scaledScreen.height());
}

const QSize library = WindowFrame::minimum;
const QSize settingsLeast(760, 520);
// The width fits the 853 of the scaled screen but the height exceeds its 506, so only the height
// is cut.
const QSize settingsFirst(820, 700);
// Has to stay below scaledScreen: variables at namespace scope in one file are initialised in the
// order they are defined.
const QSize libraryFirst = WindowFrame::firstSize(scaledScreen);
// Openbox's title bar and borders at that scale.
const QMargins titleBar(1, 16, 1, 1);

// The settings' kept frame would end at x 1020, past 853, and lands at x 17, where the first show
// is centred, not at 33 against the right edge. The 600 by 400 frame fits, so it keeps its x of
// 200 and only moves down, to y 27 bare or 43 under a title bar.
INSTANTIATE_TEST_SUITE_P(
    Frames, LibraryWindowPlace,
    testing::Values(
        PlaceCase{"the library's first show", QVariant(), library, libraryFirst,
                  {QRect(0, 27, 853, 506), QSize(853, 506)}},
        PlaceCase{"the library's frame kept at a scale of one", u"100 80 1100 700"_s, library, libraryFirst,
                  {QRect(0, 27, 853, 506), QSize(853, 506)}},
        PlaceCase{"a frame that fits, its title bar moved below the top panel", u"200 0 600 400"_s, QSize(500, 300),
                  libraryFirst, {QRect(200, 27, 600, 400), QSize(500, 300)}},
        PlaceCase{"the settings' first show", QVariant(), settingsLeast, settingsFirst,
                  {QRect(17, 27, 820, 506), QSize(760, 506)}},
        PlaceCase{"the settings' frame kept at a scale of one", u"200 100 820 700"_s, settingsLeast, settingsFirst,
                  {QRect(17, 27, 820, 506), QSize(760, 506)}},
        // Framed, the window's own area is what the screen holds less the title bar and borders.
        PlaceCase{"the settings' first show under a title bar", QVariant(), settingsLeast, settingsFirst,
                  {QRect(17, 43, 820, 489), QSize(760, 489)}, titleBar},
        PlaceCase{"the library's first show under a title bar", QVariant(), library, libraryFirst,
                  {QRect(1, 43, 851, 489), QSize(851, 489)}, titleBar},
        PlaceCase{"a kept frame whose title bar would be under the top panel", u"200 27 600 400"_s, QSize(500, 300),
                  libraryFirst, {QRect(200, 43, 600, 400), QSize(500, 300)}, titleBar}),
    testenv::caseName);

TEST(WindowFrame, TheRoomIsTheVisibleAreaLessTheFrame)
{
    // Left and top move the origin, to 0 + 1 and 27 + 16; both sides of each pair shrink the size,
    // to 853 - 2 and 506 - 17.
    EXPECT_EQ(WindowFrame::room(QRect(0, 27, 853, 506), QMargins(1, 16, 1, 1)), QRect(1, 43, 851, 489));
    EXPECT_EQ(WindowFrame::room(QRect(0, 0, 853, 533), QMargins()), QRect(0, 0, 853, 533));
    EXPECT_EQ(WindowFrame::room(QRect(0, 0, 20, 10), QMargins(0, 30, 0, 0)).size(), QSize(20, 1))
        << "a frame thicker than the screen leaves a pixel";
    // The one-pixel floor must not apply here, or an absent screen would pass for a tiny real one.
    EXPECT_TRUE(WindowFrame::room(QRect(), QMargins(1, 16, 1, 1)).isEmpty()) << "no screen stays none";
}

TEST(WindowFrame, CentresInTheVisibleArea)
{
    // Half the spare space goes before the window, counted from the area's own origin: x is 0 + 80
    // / 2 = 40 and y is 30 + 60 / 2 = 60.
    EXPECT_EQ(WindowFrame::centred(QSize(1120, 740), QRect(0, 30, 1200, 800)), QRect(40, 60, 1120, 740));
}

} // namespace
