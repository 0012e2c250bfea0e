#pragma once

#include "core/records/VaviKind.h"
#include "kit/json/Json.h"

#include <optional>

namespace vavi {

// An entry's content as it was before its text was first edited in place.
struct VaviOriginal {
    VaviKind kind = VaviKind::text;
    std::optional<kit::CompactText> text;
    std::optional<kit::PackedBytes> rtf;
    std::optional<kit::PackedBytes> html;

    friend bool operator==(const VaviOriginal &, const VaviOriginal &) = default;

    template <typename Fields, typename Self>
    static void fields(Fields &f, Self &original)
    {
        using namespace Qt::StringLiterals;
        f.required("kind"_L1, original.kind);
        f.optional("text"_L1, original.text);
        f.optional("rtf"_L1, original.rtf);
        f.optional("html"_L1, original.html);
    }
};

} // namespace vavi
