/*
 * Checks the mark as rendered images: their sizes, the strength of the ink in chosen rows, the
 * separate rule, and the results for sizes that cannot be drawn. Rows to sample are worked out
 * from the glyph's bounds and the image's scale, so a change to the bounds moves them too.
 */
#include "kit/widgets/sky/PellmarMark.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <limits>

using kit::PellmarGlyph;
using kit::PellmarMark;

namespace {

// Smoothed edges have weaker alpha than the inside of a stroke, so the row's maximum shows the
// full ink. A row without ink gives 0.
int strongestAlphaInRow(const QImage &image, int y)
{
    int strongest = 0;
    for (int x = 0; x < image.width(); ++x)
        strongest = std::max(strongest, qAlpha(image.pixel(x, y)));
    return strongest;
}

} // namespace

TEST(PellmarMarkTest, ImagesHaveTheMarksProportions)
{
    // By width the height follows the bounds: 64 * 14.3 / 25.6 = 35.75, rounded to 36. By height
    // the width keeps no fixed ratio: 16 gives 17, while 22 and 40 both give 20.
    const struct {
        bool byHeight;
        double side;
        QSize size;
    } rows[] = {
        {true, 22, {20, 22}}, {true, 16, {17, 16}}, {true, 40, {20, 40}},
        {false, 64, {64, 36}}, {false, 128, {128, 72}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.side);
        const QImage image = row.byHeight ? PellmarMark::imageOfHeight(row.side) : PellmarMark::imageOfWidth(row.side);
        EXPECT_EQ(image.size(), row.size);
        EXPECT_EQ(image.text(QStringLiteral("Description")), QStringLiteral("Pellmar"));
    }
    EXPECT_EQ(PellmarMark::glyph().bounds(), QRectF(2.2, 10.7, 25.6, 14.3));
    EXPECT_EQ(&PellmarMark::glyph(), &PellmarMark::glyph());
}

TEST(PellmarMarkTest, TemplateInksTheLowerWaveAtSixtyPercent)
{
    const QImage image = PellmarMark::imageOfWidth(256);
    ASSERT_EQ(image.size(), QSize(256, 143));
    // 256 pixels over a width of 25.6 units make 10 pixels a unit, and 14.3 units make the 143
    // rows.
    const double scale = 10;
    // Only black ink: every pixel's colour is its alpha's share of black.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qRed(image.pixel(x, y)), 0);
    // The waves cross the grid's rows 14.75 and 21.8 at the middle of their swings.
    const int upper = strongestAlphaInRow(image, int((14.75 - 10.7) * scale));
    // (21.8 - 10.7) * 10 is about row 111. The expected 153 is 60 percent of 255.
    const int lower = strongestAlphaInRow(image, int((21.8 - 10.7) * scale));
    EXPECT_EQ(upper, 255);
    EXPECT_NEAR(lower, 153, 2);
    // Nothing is drawn outside the bounds: the image edges stay clear.
    EXPECT_EQ(strongestAlphaInRow(image, 0), 0);
    EXPECT_EQ(strongestAlphaInRow(image, image.height() - 1), 0);
}

TEST(PellmarMarkTest, RuleAndUnusableSizes)
{
    QImage image(30, 30, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    PellmarMark::drawRule(painter, 15);
    // The pen must be plain opaque black after the call, although the rule itself is drawn at 60
    // percent.
    EXPECT_EQ(painter.pen().color(), QColor(Qt::black));
    painter.end();
    EXPECT_NEAR(qAlpha(image.pixel(15, 15)), 153, 2);
    EXPECT_EQ(qAlpha(image.pixel(2, 15)), 0);

    // Zero, negative, not a number, infinite and far too large: each gives a null image.
    for (double side : {0.0, -4.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(), 1e6}) {
        EXPECT_TRUE(PellmarMark::imageOfHeight(side).isNull()) << side;
        EXPECT_TRUE(PellmarMark::imageOfWidth(side).isNull()) << side;
    }
    // A painter without a device is not active, so drawing reports false.
    QPainter idle;
    EXPECT_FALSE(PellmarMark::glyph().drawInto(idle, QRectF(0, 0, 20, 20), 1));
}
