#pragma once

#include "kit/widgets/aiusage/files/AIUsageInotify.h"

#include <QObject>
#include <QString>

#include <ctime>
#include <functional>
#include <memory>
#include <optional>

namespace kit {

// Watches one file (a tool's configuration, the status-line bridge's files) and calls its
// handler when the file's identity, size or modification time changed: written, touched,
// created, replaced by another file, or removed. The file's folder is watched too, so a file
// that appears or is renamed into place is seen; the file's own watch follows it through
// links. A change that leaves inode, size and time as they were calls nothing, and several
// events of one change call once. Reads nothing of the file; the handler runs on the thread
// that made the watch and must not destroy the watch.
class AIUsageFileWatch : public QObject {
public:
    using Handler = std::function<void()>;

    // What the file looked like at the last look.
    struct Stamp {
        quint64 inode = 0;
        qint64 size = 0;
        qint64 seconds = 0;
        qint64 nanoseconds = 0;
        friend bool operator==(const Stamp &, const Stamp &) = default;
    };

    AIUsageFileWatch(QString path, Handler handler);
    ~AIUsageFileWatch() override;

    // Starts watching with a first stamp, calling nothing; a second start changes nothing.
    void start();
    // Stops watching and forgets the stamp.
    void stop();
    bool isWatchingFile() const { return m_fileWatch >= 0; }
    // Started, with the file's folder watched (a folder that is missing leaves the watch idle).
    bool isStarted() const { return m_folderWatch >= 0; }

    // Takes the events the kernel holds now (they otherwise arrive through the event loop).
    void readPending();

    static std::optional<Stamp> stampOf(const QString &path);

private:
    void armFile();
    void check();

    QString m_path;
    Handler m_handler;
    std::unique_ptr<AIUsageInotify> m_inotify;
    int m_folderWatch = -1;
    int m_fileWatch = -1;
    bool m_changed = false;
    std::optional<Stamp> m_stamp;
};

} // namespace kit
