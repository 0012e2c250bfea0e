#include "platform/desktop/DesktopEntries.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemWatcher>

#include <algorithm>

namespace platform {

namespace {

// A folder that did not exist yet (a first user entry) is watched once it does; its parent is
// watched so that its creation is seen.
void watchFolders(QFileSystemWatcher &watcher, const QStringList &folders)
{
    for (const QString &folder : folders) {
        const QString watched = QDir(folder).exists() ? folder : QFileInfo(folder).absolutePath();
        if (QDir(watched).exists() && !watcher.directories().contains(watched))
            watcher.addPath(watched);
    }
}

// Reads the folders on the worker thread and hands the index back by a queued signal. It
// watches them from there too: a watcher on the UI thread is looked at each time that thread
// wakes, which an idle application's timers make it do twice a second.
class DesktopEntryScanner final : public QObject {
    Q_OBJECT

public:
    // The watcher is already watching, so no change made while the worker starts is missed.
    explicit DesktopEntryScanner(std::unique_ptr<QFileSystemWatcher> watcher) : m_watcher(std::move(watcher))
    {
        connect(m_watcher.get(), &QFileSystemWatcher::directoryChanged, this, &DesktopEntryScanner::changed);
    }

    void scan(const QStringList &folders, const QLocale &locale)
    {
        Q_EMIT scanned(std::make_shared<const DesktopEntryIndex>(DesktopEntryIndex::scan(folders, locale)));
    }
    void watch(const QStringList &folders) { watchFolders(*m_watcher, folders); }

Q_SIGNALS:
    void scanned(const std::shared_ptr<const DesktopEntryIndex> &index);
    void changed(const QString &folder);

private:
    std::unique_ptr<QFileSystemWatcher> m_watcher;
};

constexpr double settleSeconds = 1;

} // namespace

DesktopEntries::DesktopEntries(QStringList folders, QLocale locale, FirstScan firstScan, kit::Scheduler &scheduler,
                               QObject *parent)
    : QObject(parent), m_folders(std::move(folders)), m_locale(std::move(locale)), m_scheduler(scheduler)
{
    auto watcher = std::make_unique<QFileSystemWatcher>();
    watchFolders(*watcher, m_folders);
    watcher->moveToThread(&m_thread);
    auto *scanner = new DesktopEntryScanner(std::move(watcher)); // owned by the thread: deleted when it finishes
    scanner->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, scanner, &QObject::deleteLater);
    connect(this, &DesktopEntries::scanRequested, scanner, &DesktopEntryScanner::scan);
    connect(this, &DesktopEntries::watchRequested, scanner, &DesktopEntryScanner::watch);
    connect(scanner, &DesktopEntryScanner::scanned, this, &DesktopEntries::adopt);
    // Each change starts the wait again.
    connect(scanner, &DesktopEntryScanner::changed, this, [this](const QString &changed) {
        if (!changesEntries(changed))
            return;
        m_settle = m_scheduler.after(settleSeconds, this, [this] {
            Q_EMIT watchRequested(m_folders);
            Q_EMIT scanRequested(m_folders, m_locale);
        });
    });
    m_thread.setObjectName(QStringLiteral("desktop entries"));
    m_thread.start(QThread::LowPriority);

    if (firstScan == FirstScan::atOnce)
        m_current = std::make_shared<const DesktopEntryIndex>(DesktopEntryIndex::scan(m_folders, m_locale));
    else
        Q_EMIT scanRequested(m_folders, m_locale);
}

DesktopEntries::~DesktopEntries()
{
    m_thread.quit();
    m_thread.wait();
}

bool DesktopEntries::changesEntries(const QString &changed) const
{
    if (m_folders.contains(changed))
        return true;
    // A parent is watched only to see its applications folder made. Anything else made in it (a
    // program's own folder in ~/.local/share, as this one makes at its first start) changes no
    // entry, and reading every folder again for it kept a fresh start busy a second longer.
    return std::ranges::any_of(m_folders, [&](const QString &folder) {
        return QFileInfo(folder).absolutePath() == changed && QDir(folder).exists();
    });
}

void DesktopEntries::adopt(const std::shared_ptr<const DesktopEntryIndex> &index)
{
    m_current = index;
    Q_EMIT refreshed();
}

} // namespace platform

#include "DesktopEntries.moc"
