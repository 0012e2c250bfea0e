#include "kit/widgets/sky/PellmarDawn.h"

#include "kit/house/desktop/DesktopPictureSource.h"

#include <gtest/gtest.h>

#include <QColor>

using kit::PellmarDawn;

namespace {

// Within a few steps of each channel: the renderer's gradients are dithered and interpolated.
void expectNear(QRgb pixel, const char *colour)
{
    const QColor expected(QString::fromLatin1(colour));
    EXPECT_NEAR(qRed(pixel), expected.red(), 6) << colour;
    EXPECT_NEAR(qGreen(pixel), expected.green(), 6) << colour;
    EXPECT_NEAR(qBlue(pixel), expected.blue(), 6) << colour;
    EXPECT_EQ(qAlpha(pixel), 255) << colour;
}

} // namespace

TEST(PellmarDawnTest, RendersOnceAtItsNaturalSize)
{
    const std::optional<QImage> &picture = PellmarDawn::image();
    ASSERT_TRUE(picture);
    EXPECT_EQ(&PellmarDawn::image(), &picture);
    EXPECT_EQ(picture->size(), QSize(2560, 1664));
    EXPECT_EQ(PellmarDawn::provide().cacheKey(), picture->cacheKey());

    // The sky's first colour at the top, away from the glow; the nearest hill's last at the bottom.
    expectNear(picture->pixel(8, 0), "#16215a");
    expectNear(picture->pixel(2552, 0), "#16215a");
    expectNear(picture->pixel(1280, 1663), "#0e1030");
    // The warm glow brightens the sky low on the right more than on the left.
    EXPECT_GT(qRed(picture->pixel(1640, 860)), qRed(picture->pixel(200, 860)));
}

TEST(PellmarDawnTest, DrawingFollowsItsLayers)
{
    const QByteArray &svg = PellmarDawn::svg();
    EXPECT_TRUE(svg.startsWith("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 2560 1664\""));
    EXPECT_TRUE(svg.endsWith("</svg>"));
    EXPECT_EQ(svg.count('\n'), 11);
    EXPECT_EQ(svg.count("<stop "), 6 + 4 + 5 * 2 + 3);
    // 70 stars of two arcs each, five hills, four bands of mist.
    EXPECT_EQ(svg.count(" 0 1 0 "), 140);
    EXPECT_EQ(svg.count("fill=\"url(#hill-"), 5);
    EXPECT_EQ(svg.count("fill=\"url(#mist)\""), 4);
    // The first Catmull–Rom segment of the farthest hill, its end points doubled.
    EXPECT_TRUE(svg.contains("M-120 1018C-60 1003.3 126.7 935 240 930"));
    EXPECT_TRUE(svg.contains("L2680 2064L-120 2064Z"));
}

// A source whose host names no dawn of its own shows the kit's.
TEST(PellmarDawnTest, BackdropShowsItWhenAskedForTheDawn)
{
    kit::DesktopPictureSource source(nullptr, QStringLiteral("/home/nobody"));
    EXPECT_EQ(source.dawn().size(), QSize(2560, 1664));
    EXPECT_EQ(source.dawn().cacheKey(), PellmarDawn::image()->cacheKey());
}
