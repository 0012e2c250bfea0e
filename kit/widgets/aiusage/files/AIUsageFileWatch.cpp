/*
 * Turns inotify events on a file and its folder into handler calls, letting a comparison of stamps
 * decide whether anything changed. Events merely set m_changed; once the pending ones are read,
 * the after-read callback clears the flag and runs check(), which takes a fresh stamp. The folder
 * watch has to succeed for start() to go on, while the file watch may be missing and is tried
 * again as the file comes and goes.
 */
#include "kit/widgets/aiusage/files/AIUsageFileWatch.h"

#include <QFileInfo>

#include <sys/inotify.h>
#include <sys/stat.h>

namespace kit {

AIUsageFileWatch::AIUsageFileWatch(QString path, Handler handler) : m_path(std::move(path)), m_handler(std::move(handler)) {}

AIUsageFileWatch::~AIUsageFileWatch()
{
    stop();
}

std::optional<AIUsageFileWatch::Stamp> AIUsageFileWatch::stampOf(const QString &path)
{
    struct stat info{};
    if (::stat(path.toUtf8().constData(), &info) != 0)
        return std::nullopt;
    return Stamp{static_cast<quint64>(info.st_ino), static_cast<qint64>(info.st_size), static_cast<qint64>(info.st_mtim.tv_sec),
                 static_cast<qint64>(info.st_mtim.tv_nsec)};
}

void AIUsageFileWatch::start()
{
    if (m_inotify)
        return;
    m_inotify = std::make_unique<AIUsageInotify>(
        this, [this](const AIUsageInotify::Event &event) {
            // The file's own watch ending (the file went) only matters through the check.
            if (event.watch == m_fileWatch && (event.mask & IN_IGNORED) != 0)
                m_fileWatch = -1;
            m_changed = true;
        },
        [this] {
            if (std::exchange(m_changed, false))
                check();
        });
    m_folderWatch = m_inotify->add(QFileInfo(m_path).path(), IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_MODIFY
                                                                 | IN_CLOSE_WRITE | IN_ATTRIB | IN_ONLYDIR);
    if (m_folderWatch < 0) {
        // A folder that cannot be watched leaves the watch silent.
        m_inotify.reset();
        return;
    }
    // Taken with the folder watch already in place, so a later change in the folder raises an
    // event and an earlier one is already in the stamp.
    m_stamp = stampOf(m_path);
    armFile();
}

void AIUsageFileWatch::stop()
{
    m_inotify.reset();
    m_folderWatch = -1;
    m_fileWatch = -1;
    m_changed = false;
    m_stamp.reset();
}

void AIUsageFileWatch::readPending()
{
    if (m_inotify)
        m_inotify->readPending();
}

void AIUsageFileWatch::armFile()
{
    // The IN_IGNORED event that this removal queues carries the old number, so it does not reset
    // the new m_fileWatch.
    if (m_fileWatch >= 0)
        m_inotify->remove(m_fileWatch);
    m_fileWatch = m_inotify->add(m_path, IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF);
}

void AIUsageFileWatch::check()
{
    const std::optional<Stamp> fresh = stampOf(m_path);
    if (fresh == m_stamp)
        return;
    // A plain write keeps the inode and so the watch; a replaced, new or vanished file needs a new
    // one.
    if (!fresh || !m_stamp || fresh->inode != m_stamp->inode || m_fileWatch < 0)
        armFile();
    m_stamp = fresh;
    m_handler();
}

} // namespace kit
