#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <initializer_list>
#include <optional>

namespace vavi {

// Reads a colour written in hex, rgb, hsl or oklch notation and writes hex, rgb and hsl texts.
// The oklch side lives in VaviOKLCH, which the reader hands every text none of its own
// notations takes.
namespace ColorParser {

// Gamma-encoded sRGB and the opacity (1 = opaque), each nominally 0 to 1. Colours read in hsl
// notation are not clamped, so they may lie outside.
struct RGBA {
    double r = 0;
    double g = 0;
    double b = 0;
    double a = 1;

    friend bool operator==(const RGBA &, const RGBA &) = default;
};

// Longer colour texts are not read at all, which keeps detection of long copies cheap.
inline constexpr qsizetype maxCharacters = 64;

// The colour of a text, trimmed and in any letter case: "#rgb", "#rrggbb", "#rrggbbaa",
// "rgb(…)"/"rgba(…)", "hsl(…)"/"hsla(…)" or "oklch(…)". There are no named colours.
// A colour whose components are not finite, or too large for the texts to write them as
// integers, is no colour.
std::optional<RGBA> parse(QStringView text);

// "#RRGGBB", or "#RRGGBBAA" when the opacity is below 1; components are limited to 0…1.
QString hexString(const RGBA &color);
// "rgb(255, 136, 0)", or "rgba(255, 136, 0, 0.50)" when the opacity is below 1.
QString rgbString(const RGBA &color);
// "hsl(32, 100%, 50%)"; the opacity is never written.
QString hslString(const RGBA &color);
// The hex text of the colour a text reads as.
std::optional<QString> hex(QStringView text);

// The steps of the reader.

// Exactly 3, 6 or 8 hex digits (without the "#"); three are doubled ("f80" is "ff8800").
std::optional<RGBA> hexDigits(QStringView digits);
// The inside of "name(…)" for the first of the names the text opens with, or nothing.
std::optional<QStringView> functionArguments(QStringView text, std::initializer_list<QStringView> names);
// The numbers of a function's inside, split at "/", "," and spaces; "%" and "deg" are dropped
// and pieces that are no number are skipped.
QList<double> numbers(QStringView inside);
// The standard hsl conversion, with saturation and lightness as fractions; the hue wraps into
// 0…360 and the result is not clamped.
RGBA rgb(double hue, double saturation, double lightness);

} // namespace ColorParser

} // namespace vavi
