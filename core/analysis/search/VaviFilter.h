#pragma once

#include "core/records/VaviItem.h"
#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>

namespace vavi {

// The kind filter of the panel and of the library's sidebar: every copy, the pinned copies,
// or the copies of one kind. Stored and restored by its case name.
enum class VaviFilter { all, pinned, text, links, images, files, colours, code };

// Whether a copy passes the filter. Only the copy's kind is read; whether it is pinned is
// known only to the caller, who says so in `pinned`.
enum class IsPinned { no, yes };
bool admits(VaviFilter filter, const VaviItem &item, IsPinned pinned);

// The name of the symbol drawn beside the filter's title.
QString symbol(VaviFilter filter);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviFilter> {
    static constexpr std::array<std::string_view, 8> names{"all",    "pinned",  "text", "links",
                                                           "images", "files", "colours", "code"};
    // The labels shown to the user.
    static constexpr std::array<std::string_view, 8> titles{"All",    "Pinned", "Text",    "Links",
                                                            "Images", "Files",  "Colours", "Code"};
};
