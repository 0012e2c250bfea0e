#pragma once

#include <QColor>

#include <optional>

class QImage;

namespace kit {

// A tint colour from a cover picture: one weighted average in which vivid, bright, opaque
// pixels count most, then kept from greys and near-blacks and clamped into a range that suits
// a dark or a light appearance. Pure; any thread.
namespace ArtworkTint {

inline constexpr int gridSide = 12;
inline constexpr double opacityFloor = 0.05;
inline constexpr double baseWeight = 0.08;
inline constexpr double chromaFactor = 2;
inline constexpr double brightnessFactor = 0.2;
inline constexpr double greyLimit = 0.18;
inline constexpr double darkLimit = 0.12;
inline constexpr double saturationLow = 0.45;
inline constexpr double saturationHigh = 0.80;
inline constexpr double darkBrightnessLow = 0.82;
inline constexpr double darkBrightnessHigh = 0.95;
inline constexpr double lightBrightnessLow = 0.50;
inline constexpr double lightBrightnessHigh = 0.72;

// The picture scaled smoothly into 12 × 12 samples and averaged; none when every sample is
// (nearly) transparent.
std::optional<QColor> averageColor(const QImage &image);

// None for a colour too grey or too dark to tint with.
std::optional<QColor> tint(const QColor &color, bool dark);

} // namespace ArtworkTint

} // namespace kit
