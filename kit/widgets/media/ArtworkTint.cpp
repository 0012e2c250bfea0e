/*
 * Picks a tint from a picture in two steps: `averageColor` reduces it to one weighted mean colour,
 * and `tint` refuses that colour or moves it into the range for the appearance. Both give none
 * when there is nothing usable, so a caller has to handle that after each step.
 */
#include "kit/widgets/media/ArtworkTint.h"

#include <QImage>

#include <algorithm>

namespace kit::ArtworkTint {

namespace {

// QColor keeps its components in 16 bits, so a saturation or brightness set to exactly a
// limit may read back a hair below it; within one step it still counts as the limit.
constexpr double componentStep = 1.0 / 65535.0;

} // namespace

std::optional<QColor> averageColor(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    // Premultiplied samples keep the colour of transparent pixels from bleeding into their
    // neighbours while scaling, and this format has its bytes in the order red, green, blue, alpha
    // on every platform.
    const QImage samples = image.convertToFormat(QImage::Format_RGBA8888_Premultiplied)
                               .scaled(gridSide, gridSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (samples.isNull() || samples.width() != gridSide || samples.height() != gridSide)
        return std::nullopt;
    double red = 0;
    double green = 0;
    double blue = 0;
    double total = 0;
    for (int y = 0; y < gridSide; ++y) {
        const uchar *row = samples.constScanLine(y);
        for (int x = 0; x < gridSide; ++x) {
            const uchar *pixel = row + x * 4;
            const double a = pixel[3] / 255.0;
            if (a <= opacityFloor)
                continue;
            // Dividing by alpha undoes the premultiplication; the opacity floor above keeps the
            // divisor away from zero.
            const double r = pixel[0] / 255.0 / a;
            const double g = pixel[1] / 255.0 / a;
            const double b = pixel[2] / 255.0 / a;
            const double hi = std::max({r, g, b});
            const double lo = std::min({r, g, b});
            // An opaque pure red weighs 0.08 + 2 + 0.2 = 2.28, an opaque mid grey of 0.5 only 0.08
            // + 0 + 0.1 = 0.18.
            const double weight = a * (baseWeight + chromaFactor * (hi - lo) + brightnessFactor * hi);
            red += weight * r;
            green += weight * g;
            blue += weight * b;
            total += weight;
        }
    }
    if (!(total > 0))
        return std::nullopt;
    return QColor::fromRgbF(float(std::min(1.0, red / total)), float(std::min(1.0, green / total)),
                            float(std::min(1.0, blue / total)), 1.0f);
}

std::optional<QColor> tint(const QColor &color, bool dark)
{
    const QColor rgb = color.toRgb();
    if (!rgb.isValid())
        return std::nullopt;
    float hue = 0;
    float saturation = 0;
    float brightness = 0;
    rgb.getHsvF(&hue, &saturation, &brightness);
    if (saturation < greyLimit - componentStep || brightness < darkLimit - componentStep)
        return std::nullopt;
    // A saturation of 0.25 becomes 0.45; a brightness of 0.6 becomes 0.82 for dark and stays 0.6
    // for light.
    const double s = std::clamp(double(saturation), saturationLow, saturationHigh);
    const double v = dark ? std::clamp(double(brightness), darkBrightnessLow, darkBrightnessHigh)
                          : std::clamp(double(brightness), lightBrightnessLow, lightBrightnessHigh);
    return QColor::fromHsvF(std::max(hue, 0.0f), float(s), float(v), 1.0f);
}

} // namespace kit::ArtworkTint
