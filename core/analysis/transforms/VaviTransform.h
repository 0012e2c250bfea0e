#pragma once

#include "core/records/VaviItem.h"
#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringView>

#include <optional>

namespace vavi {

// The rewrites a user can apply to a copy's text before pasting it. Each is a pure function
// from a text to a new text, or to nothing when it does not apply to that text. Callers that
// need an identifier for a transform use its case name.
enum class VaviTransform {
    uppercase,
    lowercase,
    titleCase,
    sentenceCase,
    trimSpaces,
    removeLineBreaks,
    sortLines,
    removeDuplicateLines,
    straightenQuotes,
    urlEncode,
    urlDecode,
    base64Encode,
    base64Decode,
    jsonFormat,
    jsonMinify,
    stripTracking,
    colorToHex,
    colorToRGB,
    colorToHSL,
    markdownToPlain,
};

// The transforms offered for a copy, by its kind alone, in menu order.
QList<VaviTransform> availableTransforms(const VaviItem &item);

// The transformed text, or nothing when the transform does not apply to it. Sorting follows
// the collation of `locale`; the overload without one uses the default locale.
std::optional<QString> apply(VaviTransform transform, QStringView text, const QLocale &locale);
std::optional<QString> apply(VaviTransform transform, QStringView text);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviTransform> {
    static constexpr std::array<std::string_view, 20> names{
        "uppercase",        "lowercase",    "titleCase",            "sentenceCase",     "trimSpaces",
        "removeLineBreaks", "sortLines",    "removeDuplicateLines", "straightenQuotes", "urlEncode",
        "urlDecode",        "base64Encode", "base64Decode",         "jsonFormat",       "jsonMinify",
        "stripTracking",    "colorToHex",   "colorToRGB",           "colorToHSL",       "markdownToPlain"};
    // Menu titles, read through vavi::title.
    static constexpr std::array<std::string_view, 20> titles{
        "UPPERCASE",          "lowercase",     "Title Case",             "Sentence case",
        "Trim spaces",        "Remove line breaks", "Sort lines",        "Remove duplicate lines",
        "Straighten quotes",  "URL encode",    "URL decode",             "Base64 encode",
        "Base64 decode",      "Format JSON",   "Minify JSON",            "Strip tracking from link",
        "Colour as HEX",      "Colour as RGB", "Colour as HSL",          "Markdown to plain text"};
};
