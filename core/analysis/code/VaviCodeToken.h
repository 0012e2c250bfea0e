#pragma once

#include "kit/foundation/EnumNames.h"

#include <QtGlobal>

namespace vavi {

// One coloured range of a code copy. The views pick the colour of each kind.
struct VaviCodeToken {
    enum class Kind { keyword, type, string, number, comment, function, attribute, tag, property };

    // Where the token lies, in UTF-16 code units of the text.
    struct Range {
        qsizetype location = 0;
        qsizetype length = 0;

        qsizetype end() const { return location + length; }

        friend bool operator==(const Range &, const Range &) = default;
    };

    Range range;
    Kind kind = Kind::keyword;

    friend bool operator==(const VaviCodeToken &, const VaviCodeToken &) = default;
};

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviCodeToken::Kind> {
    static constexpr std::array<std::string_view, 9> names{
        "keyword", "type", "string", "number", "comment", "function", "attribute", "tag", "property"};
};
