#pragma once

#include "core/models/library/VaviItemSlice.h"

#include <QString>

#include <optional>

namespace vavi {

// One block of the library's list: a day ("Today", "Yesterday", …) or the one untitled block
// that holds the whole list.
struct VaviLibraryGroup {
    std::optional<QString> title;
    // Shares the listed copies rather than holding copies of its own.
    VaviItemSlice items;

    // The title, or "copies" for the untitled block.
    QString id() const { return title.value_or(QStringLiteral("copies")); }

    friend bool operator==(const VaviLibraryGroup &, const VaviLibraryGroup &) = default;
};

} // namespace vavi
