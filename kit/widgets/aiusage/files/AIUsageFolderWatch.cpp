/*
 * Keeps inotify watches on the folders of the given trees and gathers changed paths into delayed
 * handler calls. start() walks each root and fills m_folders, which maps a watch number back to
 * its folder path; take() uses that map to turn an event into a path. note() and mustRescan() both
 * arm the one delivery, and deliver() hands over what has gathered since. stop() drops the
 * watches, the maps and a pending delivery together.
 */
#include "kit/widgets/aiusage/files/AIUsageFolderWatch.h"

#include "kit/widgets/aiusage/files/AIUsageCounting.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <sys/inotify.h>

namespace kit {

namespace {

constexpr quint32 folderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO
    | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

AIUsageFolderWatch::AIUsageFolderWatch(QStringList paths, double latency, Scheduler &scheduler, Handler handler,
                                       int watchCap)
    : m_paths(std::move(paths)), m_latency(latency), m_scheduler(scheduler), m_handler(std::move(handler)),
      m_watchCap(watchCap)
{
}

AIUsageFolderWatch::~AIUsageFolderWatch()
{
    stop();
}

bool AIUsageFolderWatch::start()
{
    if (m_running)
        return true;
    m_inotify = std::make_unique<AIUsageInotify>(this, [this](const AIUsageInotify::Event &event) { take(event); });
    if (!m_inotify->isOpen()) {
        m_inotify.reset();
        return false;
    }
    for (const QString &path : m_paths) {
        if (QFileInfo(path).isDir())
            watchTree(path, true, false);
    }
    if (m_roots.isEmpty()) {
        // A failed root may already have scheduled a rescan through mustRescan(), so a full stop
        // is needed to cancel it.
        stop();
        return false;
    }
    m_running = true;
    return true;
}

void AIUsageFolderWatch::stop()
{
    m_running = false;
    m_delivery.cancel();
    m_inotify.reset();
    m_folders.clear();
    m_roots.clear();
    m_changed.clear();
    m_changedSet.clear();
    m_rescan = false;
}

void AIUsageFolderWatch::readPending()
{
    if (m_inotify)
        m_inotify->readPending();
}

void AIUsageFolderWatch::feed(QByteArrayView events)
{
    if (m_inotify)
        m_inotify->feed(events);
}

void AIUsageFolderWatch::watchTree(const QString &root, bool isRoot, bool reportFiles)
{
    const auto watchOne = [this](const QString &folder, bool followLinks) -> std::optional<int> {
        if (m_folders.size() >= m_watchCap) {
            mustRescan();
            return std::nullopt;
        }
        // For a folder that is already watched, inotify returns the same number, so the insert
        // below replaces its old path. A folder moved within the tree gets its new path this way.
        const int watch = m_inotify->add(folder, folderEvents | (followLinks ? 0u : static_cast<quint32>(IN_DONT_FOLLOW)));
        if (watch < 0) {
            // Out of watches (ENOSPC) or memory: changes below can no longer be told one by one.
            if (errno == ENOSPC || errno == ENOMEM)
                mustRescan();
            return std::nullopt;
        }
        m_folders.insert(watch, folder);
        return watch;
    };
    // The root may be a link (dotfile managers link tool folders into place); below it none is followed.
    const std::optional<int> rootWatch = watchOne(root, isRoot);
    if (!rootWatch)
        return;
    if (isRoot)
        m_roots.insert(*rootWatch);
    // The root is watched before it is walked, so an entry created meanwhile shows up in the walk,
    // as an event, or both. m_changedSet folds such doubles into one path.
    AIUsageCounting::walk(
        root,
        [&watchOne](const QFileInfo &folder) { return watchOne(folder.filePath(), false).has_value(); },
        [this, reportFiles](const QFileInfo &entry) {
            if (reportFiles)
                note(entry.filePath());
        });
    if (reportFiles)
        note(root);
}

void AIUsageFolderWatch::take(const AIUsageInotify::Event &event)
{
    // Tested before the lookup, since an overflow event belongs to no watch and would be dropped
    // there as unknown.
    if ((event.mask & IN_Q_OVERFLOW) != 0) {
        mustRescan();
        return;
    }
    const auto folder = m_folders.constFind(event.watch);
    if (folder == m_folders.constEnd())
        return;
    if ((event.mask & IN_IGNORED) != 0 || (event.mask & (IN_DELETE_SELF | IN_MOVE_SELF)) != 0) {
        if (m_roots.contains(event.watch))
            mustRescan();
        // The kernel sends IN_IGNORED last for a watch, so the entry stays until then; a deleted
        // folder's earlier IN_DELETE_SELF leaves it in place.
        if ((event.mask & IN_IGNORED) != 0) {
            m_roots.remove(event.watch);
            m_folders.erase(folder);
        }
        return;
    }
    if (event.name.isEmpty())
        return;
    const QString path = *folder + u'/' + event.name;
    // Folders whose name starts with a dot get no watch here; like files and removed folders, they
    // are just noted as changed paths.
    if ((event.mask & IN_ISDIR) != 0 && (event.mask & (IN_CREATE | IN_MOVED_TO)) != 0 && !event.name.startsWith(u'.')) {
        watchTree(path, false, true);
        return;
    }
    note(path);
}

void AIUsageFolderWatch::note(const QString &path)
{
    if (!m_changedSet.contains(path)) {
        m_changedSet.insert(path);
        m_changed.append(path);
    }
    // The first change starts the delay and later ones join it without restarting it. With a
    // latency of 2 seconds, changes at 0 and 1.5 seconds arrive in one call at about 2 seconds, so
    // steady writing cannot put the delivery off.
    if (!m_delivery.isActive())
        m_delivery = m_scheduler.after(m_latency, this, [this] { deliver(); });
}

void AIUsageFolderWatch::mustRescan()
{
    m_rescan = true;
    if (!m_delivery.isActive())
        m_delivery = m_scheduler.after(m_latency, this, [this] { deliver(); });
}

void AIUsageFolderWatch::deliver()
{
    // The batch is emptied before the handler runs, so anything noted during the call belongs to a
    // later batch.
    const QStringList changed = std::exchange(m_changed, {});
    m_changedSet.clear();
    const bool rescan = std::exchange(m_rescan, false);
    m_handler(changed, rescan);
}

} // namespace kit
