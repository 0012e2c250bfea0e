#include "app/common/WindowFrame.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

using app::WindowFrame;
using namespace Qt::StringLiterals;

namespace {

struct SizeCase {
    const char *name;
    std::optional<QRect> visible;
    QSize size;
};

class LibraryWindowFirstSize : public testing::TestWithParam<SizeCase> {};

TEST_P(LibraryWindowFirstSize, LeavesRoomOnSmallScreensAndStopsAtTheLargest)
{
    EXPECT_EQ(WindowFrame::firstSize(GetParam().visible), GetParam().size);
}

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
    QVariant stored;
    QList<QRect> screens;
    std::optional<QRect> frame;
};

class LibraryWindowRestore : public testing::TestWithParam<RestoreCase> {};

TEST_P(LibraryWindowRestore, RestoresOnlyAFrameAScreenShows)
{
    EXPECT_EQ(WindowFrame::restored(GetParam().stored, GetParam().screens), GetParam().frame);
}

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

TEST(WindowFrame, CentresInTheVisibleArea)
{
    EXPECT_EQ(WindowFrame::centred(QSize(1120, 740), QRect(0, 30, 1200, 800)), QRect(40, 60, 1120, 740));
}

} // namespace
