#include "platform/calendar/LocalZoneWatch.h"

#include <QDateTime>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace platform {

LocalZoneWatch::LocalZoneWatch(QString zoneFile, QObject *parent)
    : QObject(parent)
    , m_zoneFile(std::move(zoneFile))
{
    m_identity = identity();
    const QString folder = QFileInfo(m_zoneFile).absolutePath();
    if (QFileInfo(folder).isDir())
        m_watcher.addPath(folder);
    if (QFileInfo::exists(m_zoneFile))
        m_watcher.addPath(m_zoneFile);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &LocalZoneWatch::look);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &LocalZoneWatch::look);
}

void LocalZoneWatch::onChange(Handler handler)
{
    m_handlers.push_back(std::move(handler));
}

QString LocalZoneWatch::identity() const
{
    const QFileInfo link(m_zoneFile);
    if (!link.exists())
        return {};
    // The zone file itself, through its link: what it is named and which bytes it holds.
    const QFileInfo file(link.canonicalFilePath());
    return link.symLinkTarget() + u'\n' + file.filePath() + u'\n' + QString::number(file.size()) + u'\n' +
           QString::number(file.lastModified().toMSecsSinceEpoch());
}

void LocalZoneWatch::look()
{
    // The watch of a link stays on the file it led to when it was made: a link renamed over
    // the old one, or a file renamed over, is watched anew from where it leads now.
    if (m_watcher.files().contains(m_zoneFile))
        m_watcher.removePath(m_zoneFile);
    if (QFileInfo::exists(m_zoneFile))
        m_watcher.addPath(m_zoneFile);
    const QString now = identity();
    if (now == m_identity)
        return;
    m_identity = now;
    const std::vector<Handler> handlers = m_handlers;
    for (const Handler &handler : handlers)
        handler();
}

} // namespace platform
