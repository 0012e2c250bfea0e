#include "app/common/pictures/AppIcons.h"

#include "app/common/OwnAppIcon.h"
#include "kit/system/Brand.h"

#include <QFileInfo>
#include <QImageReader>

using namespace Qt::StringLiterals;

namespace app {

std::optional<QIcon> AppIcons::cachedAppIcon(const std::optional<QString> &bundleID)
{
    if (!bundleID || bundleID->isEmpty() || bundleID->contains(u'/') || bundleID->startsWith(u'.'))
        return std::nullopt;
    if (const auto it = m_appIconCache.constFind(*bundleID); it != m_appIconCache.constEnd())
        return *it;
    if (m_unknownAppIDs.contains(*bundleID))
        return std::nullopt;
    const std::optional<QString> value = m_index.iconOf(*bundleID);
    std::optional<QIcon> icon = value ? load(*value) : std::nullopt;
    // The application's own copies show its own icon also where no desktop entry names it, or
    // the entry's icon is in no theme (a run from the build folder).
    if (!icon && *bundleID == kit::Brand::bundleIdentifier(u"vavi"_s))
        icon = QIcon(QString::fromLatin1(ownAppIconPath));
    if (!icon) {
        m_unknownAppIDs.insert(*bundleID);
        return std::nullopt;
    }
    m_appIconCache.insert(*bundleID, *icon);
    return icon;
}

void AppIcons::indexChanged()
{
    m_appIconCache.clear();
    m_unknownAppIDs.clear();
}

std::optional<QIcon> AppIcons::load(const QString &iconValue)
{
    if (iconValue.isEmpty())
        return std::nullopt;
    if (QFileInfo(iconValue).isAbsolute()) {
        // Only a picture file: an entry may name anything, and a named file may be gone. Its
        // header is read once per application.
        if (!QFileInfo(iconValue).isFile() || QImageReader::imageFormat(iconValue).isEmpty())
            return std::nullopt;
        return QIcon(iconValue);
    }
    // A relative path is no theme name.
    if (iconValue.contains(u'/'))
        return std::nullopt;
    QIcon icon = QIcon::fromTheme(iconValue);
    if (icon.isNull())
        return std::nullopt;
    return icon;
}

} // namespace app
