#pragma once

#include "kit/concurrency/DemandTarget.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/github/GitHubActionsReading.h"
#include "kit/widgets/github/GitHubCLI.h"
#include "kit/widgets/github/GitHubPolling.h"

#include <QDateTime>
#include <QObject>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kit {

class Clock;
class PellmarActivity;
class Scheduler;

// The Actions widgets' data: the newest workflow runs of the picked repositories, or of those
// found among the user's recently pushed ones, with the account state and the time of the last
// good read. It reads only while a view demands it (every 180 s, 30 s while a run is active,
// 60 s after a read found no network), at once when the picked list changes, and once more
// 20 s after a run was opened through it. One read at a time runs off the UI thread; what did
// not change is not published again. The last good runs survive network and tool failures and
// are emptied when the tool is missing or signed out. The host makes one and hands it to the
// views. UI thread only.
class GitHubActionsMonitor final : public QObject, public DemandTarget {
    Q_OBJECT
    Q_INTERFACES(kit::DemandTarget)
    Q_PROPERTY(kit::GitHubAccountState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QVariantList runs READ runItems NOTIFY runsChanged)
    Q_PROPERTY(bool hasActiveRuns READ hasActiveRuns NOTIFY runsChanged)
    Q_PROPERTY(QStringList repositories READ repositories NOTIFY repositoriesChanged)
    Q_PROPERTY(QStringList recent READ recent NOTIFY recentChanged)
    Q_PROPERTY(bool partial READ isPartial NOTIFY partialChanged)
    Q_PROPERTY(QDateTime checked READ checkedTime NOTIFY checkedChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY demoChanged)
    Q_PROPERTY(QStringList picked READ picked WRITE setPicked NOTIFY pickedChanged)
public:
    // Reads the runs off the UI thread and answers on the context's thread through `done`, never
    // for a dead context. The command-line one by default; scripted in tests.
    using Read = std::function<void(QObject *context, QStringList picked, std::optional<QStringList> found,
                                    std::function<void(GitHubActionsReading)> done)>;
    // Reads through the tool on a worker thread of its own, one read after the other. The clock
    // is read on that thread and must outlive the reader.
    static Read commandLine(GitHubCLI cli, const Clock &clock);

    // The rhythm until the first reading is applied.
    static constexpr double firstInterval = 180;
    // A discovery younger than this is handed to the next reads instead of discovering again.
    static constexpr double foundLifetime = 600;
    // The look after a run was opened, when the user may have re-run or cancelled it.
    static constexpr double openDelay = 20;

    // The repositories of the last discovery that came back ready, and when it did.
    struct Found {
        QStringList repositories;
        Date date;

        friend bool operator==(const Found &, const Found &) = default;
    };

    // The collaborators must outlive the monitor. The monitor waits for a read under way when
    // it ends, which the tool's time limit bounds.
    GitHubActionsMonitor(Read read, AppLauncher &launcher, PellmarActivity &activity, Scheduler &scheduler,
                         const Clock &clock, QObject *parent = nullptr);
    ~GitHubActionsMonitor() override;

    const GitHubAccountState &state() const { return m_state; }
    const QList<GitHubWorkflowRun> &runs() const { return m_runs; }
    QVariantList runItems() const;
    const QStringList &repositories() const { return m_repositories; }
    const QStringList &recent() const { return m_recent; }
    bool isPartial() const { return m_partial; }
    const std::optional<Date> &checked() const { return m_checked; }
    QDateTime checkedTime() const { return m_checked ? m_checked->toDateTime() : QDateTime(); }
    bool isRefreshing() const { return m_refreshing; }
    bool isDemo() const { return m_isDemo; }
    const QStringList &picked() const { return m_picked; }
    // A changed list read at once while a view demands the monitor; otherwise on the next read.
    void setPicked(const QStringList &picked);
    bool hasActiveRuns() const;
    const std::optional<Found> &found() const { return m_found; }
    // The poller's rhythm now.
    double pollInterval() const;
    // Whether the poller ticks: only while some view demands the monitor.
    bool isPolling() const;

    // A view's key, held while it is shown; the first key looks at once if a look is due.
    void demand(const QString &key, bool active) override;
    // Reads at once, demanded or not, unless a read is under way or demo mode is on.
    Q_INVOKABLE void refreshNow();
    // Opens the run's page, and looks again 20 s after the last run opened.
    Q_INVOKABLE void open(const kit::GitHubWorkflowRun &run);
    // Demo mode with this reading and this discovery list; none returns to live data.
    void showDemo(const std::optional<GitHubActionsReading> &reading, const QStringList &recent);

    // The poller's work: starts a read unless one is under way or demo mode is on.
    void refresh();

Q_SIGNALS:
    void stateChanged();
    void runsChanged();
    void repositoriesChanged();
    void recentChanged();
    void partialChanged();
    void checkedChanged();
    void refreshingChanged();
    void demoChanged();
    void pickedChanged();

private:
    void finish(const GitHubActionsReading &reading, const QStringList &picked, bool discovered);
    void apply(const GitHubActionsReading &reading);
    void setRefreshing(bool refreshing);
    void setRecent(const QStringList &recent);

    Read m_read;
    AppLauncher &m_launcher;
    Scheduler &m_scheduler;
    const Clock &m_clock;

    GitHubAccountState m_state;
    QList<GitHubWorkflowRun> m_runs;
    QStringList m_repositories;
    QStringList m_recent;
    bool m_partial = false;
    std::optional<Date> m_checked;
    bool m_refreshing = false;
    bool m_isDemo = false;
    QStringList m_picked;
    std::optional<Found> m_found;
    GitHubPolling m_polling;
};

} // namespace kit
