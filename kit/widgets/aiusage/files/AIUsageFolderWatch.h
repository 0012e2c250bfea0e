#pragma once

#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/widgets/aiusage/files/AIUsageInotify.h"

#include <QByteArrayView>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>

#include <functional>
#include <memory>

namespace kit {

// Watches whole folder trees (the token counters' stores) with inotify and hands the changed
// paths to a handler, gathered for `latency` seconds into one call. Every folder below a root
// is watched, and each new one as it appears (its files are reported, as they may have been
// written before its watch existed). When changes cannot be told one by one (the kernel's
// queue overflowed, a root was removed or moved, or no more folders can be watched) the
// handler's flag says so, and the caller looks at everything again. Linked folders below a
// root are not followed. Reads no file; the handler runs on the thread that made the watch.
class AIUsageFolderWatch : public QObject {
public:
    using Handler = std::function<void(const QStringList &paths, bool mustRescan)>;
    // Folders watched at most by one watch; the system's own limit may come first.
    static constexpr int standardWatchCap = 8192;

    AIUsageFolderWatch(QStringList paths, double latency, Scheduler &scheduler, Handler handler,
                       int watchCap = standardWatchCap);
    ~AIUsageFolderWatch() override;

    // Watches the roots that exist now; false when none does or inotify is not available.
    // Starting a running watch changes nothing.
    bool start();
    void stop();
    bool isRunning() const { return m_running; }
    int watchedFolders() const { return static_cast<int>(m_folders.size()); }

    // Takes the events the kernel holds now (they otherwise arrive through the event loop).
    void readPending();
    // Decodes raw inotify event bytes as if read from the watch's descriptor.
    void feed(QByteArrayView events);

private:
    void take(const AIUsageInotify::Event &event);
    void watchTree(const QString &root, bool isRoot, bool reportFiles);
    void note(const QString &path);
    void mustRescan();
    void deliver();

    QStringList m_paths;
    double m_latency = 0;
    Scheduler &m_scheduler;
    Handler m_handler;
    int m_watchCap = standardWatchCap;
    std::unique_ptr<AIUsageInotify> m_inotify;
    bool m_running = false;
    QHash<int, QString> m_folders;
    QSet<int> m_roots;
    QStringList m_changed;
    QSet<QString> m_changedSet;
    bool m_rescan = false;
    ScheduledWork m_delivery;
};

} // namespace kit
