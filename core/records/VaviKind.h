#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

namespace vavi {

// What a copy is. The declaration order is the order in which kinds are listed everywhere.
enum class VaviKind { text, richText, link, image, file, color, code };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviKind> {
    static constexpr std::array<std::string_view, 7> names{"text", "richText", "link", "image",
                                                           "file", "color",    "code"};
    static constexpr std::array<std::string_view, 7> titles{"Text", "Rich text", "Link", "Image", "File", "Colour", "Code"};
};

namespace vavi {

// Text-like kinds get the length and spaces-only tests at capture and can be edited in place.
bool isTextual(VaviKind kind);
QString symbolName(VaviKind kind);

// A recognised detail of a text copy.
enum class VaviDetail { email, phone, number, oneTimeCode };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviDetail> {
    static constexpr std::array<std::string_view, 4> names{"email", "phone", "number", "oneTimeCode"};
};

