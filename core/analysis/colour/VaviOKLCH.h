#pragma once

#include "core/analysis/colour/ColorParser.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vavi {

// The OKLCH side of colours: conversion between sRGB and OKLCH after the published OKLab
// definition (2020), the OKLCH text, and the reader of "oklch(…)" texts.
namespace VaviOKLCH {

// Lightness (0…1 inside sRGB), chroma (0 or more) and hue in degrees (0 up to 360).
struct Value {
    double l = 0;
    double c = 0;
    double h = 0;

    friend bool operator==(const Value &, const Value &) = default;
};

// Gamma-encoded sRGB, not clamped first, to OKLCH. Greys (chroma below 0.0002) get hue 0.
Value value(double red, double green, double blue);
// OKLCH and an opacity to sRGB; colours outside the gamut are clipped per component. The
// components are always finite: a not-a-number result becomes 0.
ColorParser::RGBA rgba(double l, double c, double h, double alpha);
// "oklch(62.8% 0.258 29.2)", with " / 0.50" before the ")" when the opacity is below 1.
QString string(const ColorParser::RGBA &color);
// Reads "oklch(L C H)" or "oklch(L C H / A)", trimmed and in any letter case, at most 64
// characters. L is a fraction or a percentage, C a number (0…0.5) or a percentage of 0.4, H
// in degrees; tokens are separated by spaces or commas. A hue that is not finite is no colour.
std::optional<ColorParser::RGBA> parse(QStringView text);

// The number of one token of a colour text, as both colour readers take it: every "%" and
// every "deg" is dropped, and the rest must be a decimal in the C locale with an optional sign,
// point and exponent ("inf" and "nan" included), filling it with no leading white space.
std::optional<double> number(QStringView token);

} // namespace VaviOKLCH

} // namespace vavi
