/*
 * Tests the two steps from a cover picture to an accent colour: averaging the pixels with more
 * weight for vivid ones, then fitting that average to a light or dark appearance. Either step may
 * give no colour at all.
 */
#include "kit/widgets/media/ArtworkTint.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

namespace {

namespace ArtworkTint = kit::ArtworkTint;

QImage filled(int side, QColor color)
{
    // This format has an alpha channel, which the transparent and nearly transparent pictures
    // need.
    QImage image(side, side, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}

} // namespace

TEST(ArtworkTint, AverageWeighsVividPixels)
{
    EXPECT_FALSE(ArtworkTint::averageColor(filled(40, Qt::transparent)).has_value());
    EXPECT_FALSE(ArtworkTint::averageColor(filled(40, QColor(255, 0, 0, 12))).has_value());
    EXPECT_FALSE(ArtworkTint::averageColor(QImage()).has_value());

    const auto single = ArtworkTint::averageColor(filled(300, QColor(40, 120, 200)));
    ASSERT_TRUE(single.has_value());
    EXPECT_NEAR(single->redF(), 40 / 255.0, 0.005);
    EXPECT_NEAR(single->greenF(), 120 / 255.0, 0.005);
    EXPECT_NEAR(single->blueF(), 200 / 255.0, 0.005);
    EXPECT_EQ(single->alphaF(), 1.0f);

    QImage halves = filled(12, Qt::black);
    // The painter is a temporary, so it has finished drawing by the end of this line, before the
    // picture is read.
    QPainter(&halves).fillRect(0, 0, 6, 12, Qt::red);
    const auto mixed = ArtworkTint::averageColor(halves);
    ASSERT_TRUE(mixed.has_value());
    // Each half has 72 pixels. The value fits red weighing 2.28 and black 0.08, so 2.28 / (2.28 +
    // 0.08), about 0.966; a plain mean would give 0.5.
    EXPECT_NEAR(mixed->redF(), 2.28 / 2.36, 0.001);
    EXPECT_EQ(mixed->greenF(), 0.0f);
    EXPECT_EQ(mixed->blueF(), 0.0f);

    const auto grey = ArtworkTint::averageColor(filled(24, QColor(128, 128, 128)));
    ASSERT_TRUE(grey.has_value());
    EXPECT_NEAR(grey->redF(), 128 / 255.0, 0.005);
}

TEST(ArtworkTint, TintRejectsGreysAndClampsIntoTheAppearancesRange)
{
    struct Row {
        QColor color;
        bool dark;
        std::optional<std::array<double, 3>> expected; // hue, saturation, brightness
    };
    // Brightness 0.1 or saturation 0.17 is too little, while 0.12 and 0.18 pass. Saturation is
    // then held to 0.45 to 0.8, and brightness to 0.82 to 0.95 when dark or 0.5 to 0.72 when
    // light. So 0.3 for both becomes 0.45 and 0.82 in the dark.
    const Row rows[] = {
        {QColor::fromRgbF(0.5f, 0.5f, 0.5f), true, std::nullopt},
        {QColor::fromHsvF(0.5f, 0.9f, 0.1f), true, std::nullopt},
        {QColor::fromHsvF(0.5f, 0.17f, 0.9f), true, std::nullopt},
        {QColor::fromRgbF(1.0f, 0.82f, 0.82f), false, std::array{0.0, 0.45, 0.72}},
        {QColor::fromHsvF(0.5f, 0.9f, 0.12f), false, std::array{0.5, 0.8, 0.5}},
        {QColor(Qt::red), true, std::array{0.0, 0.8, 0.95}},
        {QColor(Qt::red), false, std::array{0.0, 0.8, 0.72}},
        {QColor::fromHsvF(0.3f, 0.3f, 0.3f), true, std::array{0.3, 0.45, 0.82}},
        {QColor::fromHsvF(0.3f, 0.3f, 0.3f), false, std::array{0.3, 0.45, 0.5}},
        {QColor::fromHsvF(0.6f, 0.6f, 0.6f), false, std::array{0.6, 0.6, 0.6}},
    };
    for (const Row &row : rows) {
        const auto tint = ArtworkTint::tint(row.color, row.dark);
        SCOPED_TRACE(row.color.name().toStdString());
        // Stops on a mismatch, since the lines below read the expected values without asking
        // again.
        ASSERT_EQ(tint.has_value(), row.expected.has_value());
        if (!tint)
            continue;
        EXPECT_NEAR(tint->hsvHueF(), (*row.expected)[0], 0.001);
        EXPECT_NEAR(tint->hsvSaturationF(), (*row.expected)[1], 0.001);
        EXPECT_NEAR(tint->valueF(), (*row.expected)[2], 0.001);
        EXPECT_EQ(tint->alphaF(), 1.0f);
    }
}
