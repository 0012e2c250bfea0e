#pragma once

#include "kit/widgets/system/MacAppCategory.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace kit {

// The categories of installed applications by their ids, remembered. The cache forgets
// everything at once when it holds `capacity` answers and one more is asked for; an unknown
// application is remembered as `other` like any other answer. UI thread only.
class MacAppCategoryCache {
public:
    static constexpr qsizetype capacity = 257;

    // The freedesktop categories of the application with this id (its desktop entry's
    // Categories), or nothing when no application has it. Asked on the UI thread, so it answers
    // from what is in memory (the desktop entries' index), never from a file.
    using EntryCategories = std::function<std::optional<QStringList>(const QString &bundleID)>;

    explicit MacAppCategoryCache(EntryCategories entryCategories);

    MacAppCategory forApp(const QString &bundleID);
    qsizetype size() const { return m_categories.size(); }

private:
    EntryCategories m_entryCategories;
    QHash<QString, MacAppCategory> m_categories;
};

} // namespace kit
