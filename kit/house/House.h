#pragma once

#include "kit/house/HouseDynamicColor.h"

namespace kit::House {

// A two-appearance colour from two plain colours.
HouseDynamicColor dynamic(const QColor &light, const QColor &dark);

// The colour that applies to an appearance: dark only when it matched dark, light when it
// matched light or nothing at all.
QColor color(std::optional<HouseScheme> appearance, const QColor &light, const QColor &dark);

// The palette. Each colour is made on first use and then shared; all but `accent` have a light
// and a dark value.
const HouseDynamicColor &accent();
const HouseDynamicColor &ink();
const HouseDynamicColor &inkSecondary();
const HouseDynamicColor &glassTint();
const HouseDynamicColor &glassDepth();
const HouseDynamicColor &glassRim();
const HouseDynamicColor &glassShadow();
const HouseDynamicColor &glassEdge();
const HouseDynamicColor &highlight();
const HouseDynamicColor &moduleFill();
const HouseDynamicColor &moduleFillHover();
const HouseDynamicColor &moduleFillPressed();
const HouseDynamicColor &moduleRim();
const HouseDynamicColor &moduleShadow();
const HouseDynamicColor &shade();
const HouseDynamicColor &track();
const HouseDynamicColor &chipFill();
const HouseDynamicColor &accentShadow();
const HouseDynamicColor &hoverFill();

// An sRGB colour from its 24-bit value, then the given opacity applied.
QColor srgb(unsigned rgb, double opacity = 1.0);
// Plain white or black at an opacity.
QColor white(double opacity = 1.0);
QColor black(double opacity = 1.0);
// Fully transparent.
QColor clear();

} // namespace kit::House
