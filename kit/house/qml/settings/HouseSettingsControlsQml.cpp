/*
 * Passes calls from QML on to the pill, segment and tile geometry, translating between what QML
 * can express and what that code takes. Optional values are the main difference: a loosely typed
 * minimum width becomes an optional double, and a hovered index of -1 stands for no segment in
 * both directions. The object keeps no state, so views hold the hovered index themselves and pass
 * it back in.
 */
#include "kit/house/qml/settings/HouseSettingsControlsQml.h"

#include "kit/house/geometry/ColourTileGeometry.h"
#include "kit/house/geometry/PillButtonStyle.h"
#include "kit/house/geometry/SegmentGeometry.h"

#include <cmath>

namespace kit {

namespace {

// Compares exact types because QVariant would also convert strings and booleans: 80 gives a
// minimum of 80.0, while "80" or true gives none.
std::optional<double> minimum(const QVariant &value)
{
    // QML's undefined arrives as an invalid variant and its null as a null one; both mean no
    // minimum.
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    const QMetaType type = value.metaType();
    if (type != QMetaType::fromType<double>() && type != QMetaType::fromType<int>() &&
        type != QMetaType::fromType<float>() && type != QMetaType::fromType<qlonglong>())
        return std::nullopt;
    const double number = value.toDouble();
    // NaN and infinity count as no minimum, so they never reach the width calculation.
    return std::isfinite(number) ? std::optional(number) : std::nullopt;
}

// Turns the views' index into an optional: 0 stays segment 0, and -1 or any other negative becomes
// none.
std::optional<int> segment(int index)
{
    return index >= 0 ? std::optional(index) : std::nullopt;
}

} // namespace

double HouseSettingsControlsQml::pillStandardMinWidth()
{
    return PillButtonStyle::standardMinWidth;
}

double HouseSettingsControlsQml::segmentSpacing()
{
    return SegmentGeometry::controlSpacing;
}

double HouseSettingsControlsQml::pillLabelWidth(double labelNatural, const QVariant &minWidth) const
{
    // Uses the same total as pillWidth(), so for equal arguments the label and the padding add up
    // to the whole pill.
    return PillButtonStyle::width(labelNatural, minimum(minWidth)) - PillButtonStyle::padding;
}

double HouseSettingsControlsQml::pillWidth(double labelNatural, const QVariant &minWidth) const
{
    return PillButtonStyle::width(labelNatural, minimum(minWidth));
}

double HouseSettingsControlsQml::pillBrightness(bool pressed, bool hovering) const
{
    return PillButtonStyle::brightness(pressed, hovering);
}

double HouseSettingsControlsQml::segmentWidth(double count, double width) const
{
    return SegmentGeometry{.count = count, .width = width}.segmentWidth();
}

double HouseSettingsControlsQml::segmentPillX(double count, double index, double width) const
{
    return SegmentGeometry{.count = count, .width = width}.pillX(index);
}

int HouseSettingsControlsQml::segmentEntered(int hovered, int index) const
{
    // value_or(-1) undoes segment(), so the result can be passed back as `hovered` on the next
    // event.
    return SegmentGeometry::entered(segment(hovered), index).value_or(-1);
}

int HouseSettingsControlsQml::segmentLeft(int hovered, int index) const
{
    return SegmentGeometry::left(segment(hovered), index).value_or(-1);
}

double HouseSettingsControlsQml::tileSide(double size) const
{
    return ColourTileGeometry::side(size);
}

double HouseSettingsControlsQml::tileRadius(double size) const
{
    return ColourTileGeometry::cornerRadius(size);
}

double HouseSettingsControlsQml::tileGlyphSize(double size) const
{
    return ColourTileGeometry::glyphSize(size);
}

QColor HouseSettingsControlsQml::tileOffFill(bool dark) const
{
    // The scheme comes from the argument, so a binding that passes a changing property picks the
    // colour again when it changes.
    return ColourTileGeometry::offFill().resolve(dark ? HouseScheme::dark : HouseScheme::light);
}

} // namespace kit
