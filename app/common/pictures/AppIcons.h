#pragma once

#include "app/common/pictures/AppIconIndex.h"

#include <QHash>
#include <QIcon>
#include <QSet>
#include <QString>

#include <optional>

namespace app {

// Application icons by bundle identifier, for the rows' and the windows' app glyphs. Each id
// is looked up in the desktop-entry index once: a found icon is kept, an unknown id is
// remembered as unknown until the index itself changes. Identifiers come from other processes, so one never becomes a path: an
// id with "/" or a leading "." matches nothing.
class AppIcons {
public:
    explicit AppIcons(const AppIconIndex &index) : m_index(index) {}

    // The icon of the application, or nothing: no id, an unknown id, or an entry whose icon
    // cannot be had (a missing theme icon, a missing or non-image file).
    std::optional<QIcon> cachedAppIcon(const std::optional<QString> &bundleID);

    // The index answers anew (the desktop entries were read again, or read for the first time
    // after the panel showed): what it said before, found or not, is asked again.
    void indexChanged();

private:
    static std::optional<QIcon> load(const QString &iconValue);

    const AppIconIndex &m_index;
    QHash<QString, QIcon> m_appIconCache;
    QSet<QString> m_unknownAppIDs;
};

} // namespace app
