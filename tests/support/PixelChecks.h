#pragma once

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QPoint>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

namespace testenv {

// `layers` laid over `below`, back to front, with source-over blending: what a view drawing
// those translucent layers over a flat background shows.
inline QColor composite(QColor below, std::initializer_list<QColor> layers)
{
    for (const QColor &layer : layers) {
        const double a = layer.alphaF();
        below = QColor::fromRgbF(static_cast<float>(layer.redF() * a + below.redF() * (1 - a)),
                                 static_cast<float>(layer.greenF() * a + below.greenF() * (1 - a)),
                                 static_cast<float>(layer.blueF() * a + below.blueF() * (1 - a)));
    }
    return below;
}

// The pixel at `at` is `expected` within 2 per channel (rounding of the blending).
inline void expectPixel(const QImage &image, QPoint at, const QColor &expected)
{
    const QColor actual = image.pixelColor(at);
    const std::string both = actual.name().toStdString() + " vs " + expected.name().toStdString();
    EXPECT_NEAR(actual.red(), expected.red(), 2) << both;
    EXPECT_NEAR(actual.green(), expected.green(), 2) << both;
    EXPECT_NEAR(actual.blue(), expected.blue(), 2) << both;
}

// The contrast ratio of two opaque colours as WCAG reckons it: 1 for the same colour, 21 for
// black on white. Text wants 4.5 (3 when large).
inline double contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto linear = [](double v) { return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double one = luminance(a);
    const double two = luminance(b);
    return (std::max(one, two) + 0.05) / (std::min(one, two) + 0.05);
}

} // namespace testenv
