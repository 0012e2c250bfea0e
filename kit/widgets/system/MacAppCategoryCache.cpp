/*
 * Finds an application's category by passing its desktop categories through both mapping
 * functions, and keeps the answer by id.
 */
#include "kit/widgets/system/MacAppCategoryCache.h"

namespace kit {

MacAppCategoryCache::MacAppCategoryCache(EntryCategories entryCategories) : m_entryCategories(std::move(entryCategories))
{
}

MacAppCategory MacAppCategoryCache::forApp(const QString &bundleID)
{
    if (const auto cached = m_categories.constFind(bundleID); cached != m_categories.cend())
        return *cached;
    std::optional<QString> type;
    if (const std::optional<QStringList> categories = m_entryCategories(bundleID))
        type = macAppCategoryType(*categories);
    const MacAppCategory category = macAppCategoryOfType(type);
    // Checked before the insert, so the map never exceeds 257 entries: the 258th id empties it and
    // is stored alone.
    if (m_categories.size() >= capacity)
        m_categories.clear();
    m_categories.insert(bundleID, category);
    return category;
}

} // namespace kit
