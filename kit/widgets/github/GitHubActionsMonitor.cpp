/*
 * Keeps the latest workflow runs for views by polling an asynchronous reader. The poller calls
 * `refresh`, which starts a read, and its answer comes back through `finish`, which stores a new
 * discovery, publishes the reading through `apply` and sets the next rhythm. The refreshing flag
 * spans that whole path and keeps reads from overlapping. Demo mode blocks new reads and discards
 * answers that arrive while it is on.
 */
#include "kit/widgets/github/GitHubActionsMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/Clock.h"
#include "kit/widgets/github/GitHubActionsReader.h"

#include <QVariant>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

using Kind = GitHubAccountState::Kind;

} // namespace

GitHubActionsMonitor::Read GitHubActionsMonitor::commandLine(GitHubCLI cli, const Clock &clock)
{
    auto worker = gitHubWorker<GitHubActionsReading>(u"app.orlanthe.github.actions"_s);
    return [worker, cli = std::move(cli), &clock](QObject *context, QStringList picked, std::optional<QStringList> found,
                                                  std::function<void(GitHubActionsReading)> done) {
        // The job owns its copies of the tool and both lists, since it runs after this call has
        // returned. Only the clock is shared by reference.
        worker(
            context,
            [cli, &clock, picked = std::move(picked), found = std::move(found)] {
                return GitHubActionsReader::read(cli, picked, found, clock);
            },
            std::move(done));
    };
}

// The poller is declared last among the members, so it is built after the state its callback
// touches and destroyed before it.
GitHubActionsMonitor::GitHubActionsMonitor(Read read, AppLauncher &launcher, PellmarActivity &activity,
                                           Scheduler &scheduler, const Clock &clock, QObject *parent)
    : QObject(parent), m_read(std::move(read)), m_launcher(launcher), m_scheduler(scheduler), m_clock(clock),
      m_polling(firstInterval, [this] { refresh(); }, activity, clock)
{
}

GitHubActionsMonitor::~GitHubActionsMonitor() = default;

QVariantList GitHubActionsMonitor::runItems() const
{
    QVariantList items;
    items.reserve(m_runs.size());
    for (const GitHubWorkflowRun &run : m_runs)
        items.append(QVariant::fromValue(run));
    return items;
}

bool GitHubActionsMonitor::hasActiveRuns() const
{
    return std::any_of(m_runs.cbegin(), m_runs.cend(), [](const GitHubWorkflowRun &run) { return run.isActive(); });
}

double GitHubActionsMonitor::pollInterval() const
{
    return m_polling.interval();
}

bool GitHubActionsMonitor::isPolling() const
{
    return m_polling.isTicking();
}

void GitHubActionsMonitor::demand(const QString &key, bool active)
{
    m_polling.demand(key, active);
}

void GitHubActionsMonitor::refreshNow()
{
    m_polling.lookNow();
}

void GitHubActionsMonitor::setPicked(const QStringList &picked)
{
    if (picked == m_picked)
        return;
    m_picked = picked;
    Q_EMIT pickedChanged();
    m_polling.lookNowIfDemanded();
}

void GitHubActionsMonitor::refresh()
{
    // A slow tool must not pile reads up at the poll rhythm; a look asked meanwhile is dropped.
    if (m_refreshing || m_isDemo)
        return;
    setRefreshing(true);
    // This copy travels with the read, so `finish` can tell whether the picked list changed
    // meanwhile.
    const QStringList picked = m_picked;
    std::optional<QStringList> known;
    // A discovery dated after now counts as young.
    if (m_found && m_clock.now().secondsSince(m_found->date) < foundLifetime)
        known = m_found->repositories;
    // Found repositories matter only when none are picked. A list 599 s old is reused; at exactly
    // 600 s the reader gets none and discovers again.
    const bool discovered = picked.isEmpty() && !known;
    m_read(this, picked, picked.isEmpty() ? known : std::nullopt,
           [this, picked, discovered](GitHubActionsReading reading) { finish(reading, picked, discovered); });
}

void GitHubActionsMonitor::finish(const GitHubActionsReading &reading, const QStringList &picked, bool discovered)
{
    // Must come before the demo check, or a read ending in demo mode would leave the flag set and
    // block every later read. The look at the end of this method needs it cleared too.
    setRefreshing(false);
    if (m_isDemo)
        return;
    // Only a real discovery is stamped. If reads that reuse the list renewed its date, polling
    // every 180 s would keep it young for ever; as it is, reads at 180, 360 and 540 s reuse it and
    // the one at 720 s discovers anew.
    if (discovered && reading.state.kind() == Kind::ready) {
        m_found = Found{reading.repositories, m_clock.now()};
        setRecent(reading.repositories);
    }
    apply(reading);
    m_polling.setInterval(GitHubActionsReader::pollInterval(reading));
    // A picked list changed while this read was under way started nothing; it is read now.
    if (m_picked != picked)
        m_polling.lookNowIfDemanded();
}

void GitHubActionsMonitor::apply(const GitHubActionsReading &reading)
{
    // The state is published before the data, so a slot called directly by this signal still sees
    // the previous runs.
    if (reading.state != m_state) {
        m_state = reading.state;
        Q_EMIT stateChanged();
    }
    switch (reading.state.kind()) {
    case Kind::ready:
        if (m_runs != reading.runs) {
            m_runs = reading.runs;
            Q_EMIT runsChanged();
        }
        if (m_repositories != reading.repositories) {
            m_repositories = reading.repositories;
            Q_EMIT repositoriesChanged();
        }
        if (m_partial != reading.partial) {
            m_partial = reading.partial;
            Q_EMIT partialChanged();
        }
        // Stamped on every good reading, equal or not, so the views can say when they last heard.
        m_checked = m_clock.now();
        Q_EMIT checkedChanged();
        break;
    case Kind::noCLI:
    case Kind::signedOut:
        // Another account, or none: nothing of the last one may stay on screen.
        m_runs.clear();
        Q_EMIT runsChanged();
        m_repositories.clear();
        Q_EMIT repositoriesChanged();
        m_recent.clear();
        Q_EMIT recentChanged();
        m_found.reset();
        m_partial = false;
        Q_EMIT partialChanged();
        m_checked.reset();
        Q_EMIT checkedChanged();
        break;
    case Kind::unknown:
    case Kind::offline:
    case Kind::failed:
        // The last good runs stay until the tool answers again.
        break;
    }
}

void GitHubActionsMonitor::open(const GitHubWorkflowRun &run)
{
    m_launcher.openUrl(run.url);
    m_polling.lookLater(m_scheduler, this, openDelay);
}

void GitHubActionsMonitor::showDemo(const std::optional<GitHubActionsReading> &reading, const QStringList &recent)
{
    // The flag is switched first: `refresh` would ignore the look at the end if it were still set.
    // The signal goes out only when the mode flips, not when one demo reading replaces another.
    if (m_isDemo != reading.has_value()) {
        m_isDemo = reading.has_value();
        Q_EMIT demoChanged();
    }
    // Forgotten in both directions, so the first live read with nothing picked discovers afresh.
    m_found.reset();
    if (reading) {
        apply(*reading);
        m_recent = recent;
        Q_EMIT recentChanged();
        return;
    }
    // A signed-out reading is borrowed for its branch in `apply`, which empties all that the demo
    // showed. The state is then put back to unknown, because no live read has answered yet.
    apply(GitHubActionsReading{.state = GitHubAccountState::of(Kind::signedOut)});
    if (m_state != GitHubAccountState()) {
        m_state = GitHubAccountState();
        Q_EMIT stateChanged();
    }
    m_polling.lookNowIfDemanded();
}

void GitHubActionsMonitor::setRefreshing(bool refreshing)
{
    if (m_refreshing == refreshing)
        return;
    m_refreshing = refreshing;
    Q_EMIT refreshingChanged();
}

void GitHubActionsMonitor::setRecent(const QStringList &recent)
{
    if (m_recent == recent)
        return;
    m_recent = recent;
    Q_EMIT recentChanged();
}

} // namespace kit
