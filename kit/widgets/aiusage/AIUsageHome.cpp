/*
 * Asks Qt for this process's home and data folders.
 */
#include "kit/widgets/aiusage/AIUsageHome.h"

#include <QDir>
#include <QStandardPaths>

namespace kit {

AIUsageHome AIUsageHome::current()
{
    QString home = QDir::homePath();
    // `path` adds its own slash; a home of `/` alone stays.
    while (home.size() > 1 && home.endsWith(u'/'))
        home.chop(1);
    return AIUsageHome{home, QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)};
}

} // namespace kit
