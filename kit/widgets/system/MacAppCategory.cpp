/*
 * Maps freedesktop categories to a category type, and a category type to one of the broad
 * categories, through two constant tables. macAppCategoryType() yields a full type with its
 * prefix, which macAppCategoryOfType() strips again before searching the fold table. The two share
 * the prefix and the identifiers, so an identifier produced by the second table needs a row in the
 * first or the games rule, else it ends as `other`.
 */
#include "kit/widgets/system/MacAppCategory.h"

#include <QHash>

#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Kept in lower case, because it is compared with text that has been lowered.
constexpr QLatin1StringView kAppCategoryPrefix{"public.app-category."};

struct CategoryIdentifiers {
    MacAppCategory category;
    std::array<QLatin1StringView, 5> identifiers;
};

// In the order they are tried; empty identifiers fill the rows.
constexpr std::array<CategoryIdentifiers, 8> kAppCategoryFold{{
    {MacAppCategory::developerTools, {"developer-tools"_L1}},
    {MacAppCategory::productivity, {"productivity"_L1, "business"_L1, "finance"_L1}},
    {MacAppCategory::social, {"social-networking"_L1}},
    {MacAppCategory::entertainment, {"entertainment"_L1, "music"_L1, "sports"_L1}},
    {MacAppCategory::creativity, {"graphics-design"_L1, "photography"_L1, "video"_L1}},
    {MacAppCategory::education, {"education"_L1, "reference"_L1, "news"_L1, "weather"_L1, "books"_L1}},
    {MacAppCategory::health, {"healthcare-fitness"_L1, "medical"_L1}},
    {MacAppCategory::utilities, {"utilities"_L1}},
}};

// Freedesktop main and additional categories and the category type each stands for.
constexpr std::array<std::pair<QLatin1StringView, QLatin1StringView>, 19> kDesktopCategoryTypes{{
    {"Development"_L1, "developer-tools"_L1},
    {"Office"_L1, "productivity"_L1},
    {"Finance"_L1, "finance"_L1},
    {"Chat"_L1, "social-networking"_L1},
    {"InstantMessaging"_L1, "social-networking"_L1},
    {"Email"_L1, "social-networking"_L1},
    {"Game"_L1, "games"_L1},
    {"Graphics"_L1, "graphics-design"_L1},
    {"Photography"_L1, "photography"_L1},
    {"AudioVideoEditing"_L1, "video"_L1},
    {"Audio"_L1, "music"_L1},
    {"Music"_L1, "music"_L1},
    {"Player"_L1, "music"_L1},
    {"Education"_L1, "education"_L1},
    {"Dictionary"_L1, "reference"_L1},
    {"News"_L1, "news"_L1},
    {"Utility"_L1, "utilities"_L1},
    {"System"_L1, "utilities"_L1},
    {"Settings"_L1, "utilities"_L1},
}};

} // namespace

// The switch has no default label, so compilers that check enum switches can point out a category
// added without a title.
QString macAppCategoryShortTitle(MacAppCategory category)
{
    switch (category) {
    case MacAppCategory::developerTools: return u"Developer"_s;
    case MacAppCategory::productivity: return u"Productivity"_s;
    case MacAppCategory::social: return u"Social"_s;
    case MacAppCategory::entertainment: return u"Entertainment"_s;
    case MacAppCategory::creativity: return u"Creativity"_s;
    case MacAppCategory::games: return u"Games"_s;
    case MacAppCategory::education: return u"Education"_s;
    case MacAppCategory::health: return u"Health"_s;
    case MacAppCategory::utilities: return u"Utilities"_s;
    case MacAppCategory::other: break;
    }
    return u"Other"_s;
}

MacAppCategory macAppCategoryOfType(const std::optional<QString> &categoryType)
{
    if (!categoryType)
        return MacAppCategory::other;
    const QString lower = categoryType->toLower();
    if (!lower.startsWith(kAppCategoryPrefix))
        return MacAppCategory::other;
    const QStringView rest = QStringView(lower).mid(kAppCategoryPrefix.size());
    // Empty fillers must be skipped: for the bare prefix `rest` is empty and would otherwise match
    // the first row, developerTools.
    for (const CategoryIdentifiers &row : kAppCategoryFold)
        for (const QLatin1StringView identifier : row.identifiers)
            if (!identifier.isEmpty() && rest == identifier)
                return row.category;
    // Games have no row in the table because their kinds are matched by ending:
    // "public.app-category.puzzle-games" leaves "puzzle-games", which is a game.
    if (rest == u"games" || rest.endsWith(u"-games"))
        return MacAppCategory::games;
    return MacAppCategory::other;
}

std::optional<QString> macAppCategoryType(const QStringList &desktopCategories)
{
    // The entry's order outranks the table's: "Utility;Development" gives utilities, although
    // Development stands first in the table. Names are compared with their letter case, and
    // unknown ones such as "IDE" are passed over.
    for (const QString &category : desktopCategories)
        for (const auto &[name, type] : kDesktopCategoryTypes)
            if (category == name)
                return QString(kAppCategoryPrefix + type);
    return std::nullopt;
}

} // namespace kit
