#include "platform/desktop/DesktopEntries.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace platform {

namespace {

// Reads the folders on the worker thread and hands the index back by a queued signal.
class DesktopEntryScanner final : public QObject {
    Q_OBJECT

public:
    void scan(const QStringList &folders, const QLocale &locale)
    {
        Q_EMIT scanned(std::make_shared<const DesktopEntryIndex>(DesktopEntryIndex::scan(folders, locale)));
    }

Q_SIGNALS:
    void scanned(const std::shared_ptr<const DesktopEntryIndex> &index);
};

constexpr double settleSeconds = 1;

} // namespace

DesktopEntries::DesktopEntries(QStringList folders, QLocale locale, FirstScan firstScan, kit::Scheduler &scheduler,
                               QObject *parent)
    : QObject(parent), m_folders(std::move(folders)), m_locale(std::move(locale)), m_scheduler(scheduler)
{
    auto *scanner = new DesktopEntryScanner; // owned by the thread: deleted when it finishes
    scanner->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, scanner, &QObject::deleteLater);
    connect(this, &DesktopEntries::scanRequested, scanner, &DesktopEntryScanner::scan);
    connect(scanner, &DesktopEntryScanner::scanned, this, &DesktopEntries::adopt);
    m_thread.setObjectName(QStringLiteral("desktop entries"));
    m_thread.start(QThread::LowPriority);

    // Each change starts the wait again.
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, [this](const QString &changed) {
        if (!changesEntries(changed))
            return;
        m_settle = m_scheduler.after(settleSeconds, this, [this] {
            watchFolders();
            Q_EMIT scanRequested(m_folders, m_locale);
        });
    });
    watchFolders();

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

void DesktopEntries::watchFolders()
{
    // A folder that did not exist yet (a first user entry) is watched once it does; its parent
    // is watched so that its creation is seen.
    for (const QString &folder : std::as_const(m_folders)) {
        const QString watched = QDir(folder).exists() ? folder : QFileInfo(folder).absolutePath();
        if (QDir(watched).exists() && !m_watcher.directories().contains(watched))
            m_watcher.addPath(watched);
    }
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
