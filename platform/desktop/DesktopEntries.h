#pragma once

#include "kit/concurrency/Scheduler.h"
#include "platform/desktop/DesktopEntryIndex.h"

#include <QLocale>
#include <QObject>
#include <QStringList>
#include <QThread>

#include <memory>

namespace platform {

// The desktop-entry index, read once and read again when an applications folder changes. The
// folders are read on a worker thread, so an install that adds a hundred entries never stalls
// the UI thread, and watched from there; until the first reading is done the index is empty and
// applications are known by their window class. Lives on the main thread.
class DesktopEntries final : public QObject {
    Q_OBJECT

public:
    enum class FirstScan { inBackground, atOnce };

    DesktopEntries(QStringList folders, QLocale locale, FirstScan firstScan, kit::Scheduler &scheduler,
                   QObject *parent = nullptr);
    ~DesktopEntries() override;

    std::shared_ptr<const DesktopEntryIndex> current() const { return m_current; }

Q_SIGNALS:
    // A new index is current.
    void refreshed();
    // To the worker.
    void scanRequested(const QStringList &folders, const QLocale &locale);
    void watchRequested(const QStringList &folders);

private:
    // Whether a change the watcher announced in `changed` may change the entries.
    bool changesEntries(const QString &changed) const;
    void adopt(const std::shared_ptr<const DesktopEntryIndex> &index);

    QStringList m_folders;
    QLocale m_locale;
    std::shared_ptr<const DesktopEntryIndex> m_current = std::make_shared<const DesktopEntryIndex>();
    // An install writes many files at once; one reading after it settles is enough.
    kit::Scheduler &m_scheduler;
    kit::ScheduledWork m_settle;
    QThread m_thread;
};

} // namespace platform
