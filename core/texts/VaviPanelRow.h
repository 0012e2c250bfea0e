#pragma once

#include "core/texts/VaviRowGroup.h"
#include "core/records/VaviItem.h"
#include "core/records/VaviItemRef.h"

#include <QString>

#include <optional>
#include <variant>

namespace vavi {

// One row of the panel's list: a day group's header or a copy.
struct VaviPanelRow {
    struct Item {
        // Shares the list the copy came from rather than copying it.
        VaviItemRef item;
        // 1 to 9 on the first nine copies of the list (the ⌘1 to ⌘9 keys), none after.
        std::optional<int> number;

        friend bool operator==(const Item &, const Item &) = default;
    };
    using Content = std::variant<VaviRowGroup, Item>;

    Content content;

    // The row's identity in the list: "group." and the group's raw value for a header, the
    // copy's id in upper-case 8-4-4-4-12 form for a copy, whatever its number.
    QString id() const;
    // The copy of a copy row; none for a header.
    std::optional<VaviItem> item() const;

    friend bool operator==(const VaviPanelRow &, const VaviPanelRow &) = default;
};

} // namespace vavi
