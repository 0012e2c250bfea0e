#pragma once

#include "kit/foundation/EnumNames.h"

namespace vavi {

// Whether the system lets this program read what other applications copy. The X11 clipboard
// asks no one, so the system pasteboard always answers `allowed`; the other states are reached
// through the fake.
enum class VaviPasteboardAccess { allowed, notAsked, ask, denied };

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviPasteboardAccess> {
    static constexpr std::array<std::string_view, 4> names{"allowed", "notAsked", "ask", "denied"};
};
