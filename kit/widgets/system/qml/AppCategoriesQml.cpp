/*
 * Translates between the category enum and the case names that views use, with lookups by
 * application id going through one cache.
 */
#include "kit/widgets/system/qml/AppCategoriesQml.h"

namespace kit {

AppCategoriesQml::AppCategoriesQml(MacAppCategoryCache::EntryCategories entryCategories, QObject *parent)
    : QObject(parent), m_cache(std::move(entryCategories))
{
}

QStringList AppCategoriesQml::all()
{
    QStringList names;
    for (const MacAppCategory category : allCases<MacAppCategory>())
        names.append(enumName(category));
    return names;
}

QString AppCategoriesQml::categoryOf(const QString &bundleID)
{
    // Goes through the member cache, so unlike the other lookups here this one needs an instance.
    return enumName(m_cache.forApp(bundleID));
}

QString AppCategoriesQml::title(const QString &category)
{
    // An unknown name becomes `other` here, so callers need not check it first.
    return enumTitle(enumFromName<MacAppCategory>(category).value_or(MacAppCategory::other));
}

QString AppCategoriesQml::shortTitle(const QString &category)
{
    return macAppCategoryShortTitle(enumFromName<MacAppCategory>(category).value_or(MacAppCategory::other));
}

} // namespace kit
