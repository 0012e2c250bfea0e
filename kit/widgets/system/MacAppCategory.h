#pragma once

#include "kit/foundation/EnumNames.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// The broad kinds screen-time widgets sort applications into.
enum class MacAppCategory {
    developerTools,
    productivity,
    social,
    entertainment,
    creativity,
    games,
    education,
    health,
    utilities,
    other,
};

template <>
struct EnumNames<MacAppCategory> {
    static constexpr std::array<std::string_view, 10> names{"developerTools", "productivity", "social",    "entertainment",
                                                            "creativity",     "games",        "education", "health",
                                                            "utilities",      "other"};
    static constexpr std::array<std::string_view, 10> titles{"Developer Tools",
                                                             "Productivity and Finance",
                                                             "Social and Communication",
                                                             "Entertainment and Music",
                                                             "Creativity and Graphics",
                                                             "Games",
                                                             "Education and Reference",
                                                             "Health and Fitness",
                                                             "Utilities",
                                                             "Other"};
};

// The one-word title ("Developer", "Productivity" …).
QString macAppCategoryShortTitle(MacAppCategory category);

// The category of an application category type ("public.app-category.developer-tools", in any
// letter case); `other` for none, another prefix or an unknown type.
MacAppCategory macAppCategoryOfType(const std::optional<QString> &categoryType);

// The category type of an application by the freedesktop categories its desktop entry
// declares ("Development;IDE;"): the first one known here decides; none when none is.
std::optional<QString> macAppCategoryType(const QStringList &desktopCategories);

} // namespace kit
