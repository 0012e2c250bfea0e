#pragma once

#include "core/records/VaviTitle.h"
#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace vavi {

// The tabs of the panel's action list. The case names are the raw values and the titles come
// from the name table (`title`); `all` lists every action and is never an action's own category.
enum class VaviActionCategory { all, paste, transform, organise, share };

// The category with exactly this raw value, or nothing.
std::optional<VaviActionCategory> actionCategory(QStringView raw);

} // namespace vavi

template <>
struct kit::EnumNames<vavi::VaviActionCategory> {
    static constexpr std::array<std::string_view, 5> names{"all", "paste", "transform", "organise", "share"};
    static constexpr std::array<std::string_view, 5> titles{"All Actions", "Paste", "Transform", "Organise",
                                                            "Share"};
};
