/*
 * Keeps a state for folders that views want, reading them through a backend on one worker queue. A
 * new demand or a poller look leads to `read`, which copies what the job needs and queues it; the
 * result comes back to `apply`, which stores it and signals a change. Jobs work on their copies,
 * so the members need no lock. The git path is kept between reads, and a folder's last state
 * supplies the git folder for its next one. Demo states replace the live ones and hold off
 * reading.
 */
#include "kit/widgets/repositories/RepositoriesMonitor.h"

#include "kit/process/DevPoller.h"
#include "kit/widgets/repositories/RepositoryStateValues.h"

namespace kit {

QSet<QString> allWanted(const Demand<QStringList> &wanted)
{
    QSet<QString> all;
    for (const auto &[key, folders] : wanted.wants()) {
        for (const QString &folder : folders)
            all.insert(folder);
    }
    return all;
}

RepositoriesMonitor::Backend RepositoriesMonitor::reader(RepositoryReader::Options options)
{
    // Each function holds its own copy of the options, as it is called on the worker long after
    // this returns.
    return Backend{
        .gitPath = [options] { return RepositoryReader::gitPath(options); },
        .read = [options](const QString &folder, const QString &git,
                          const std::optional<QString> &gitFolder) { return RepositoryReader::read(folder, git, gitFolder, options); },
        .topFolder = [options](const QString &folder, const QString &git) { return RepositoryReader::topFolder(folder, git, options); },
    };
}

RepositoriesMonitor::RepositoriesMonitor(Backend backend, PellmarActivity &activity, const Clock &clock, QObject *parent)
    : QObject(parent), m_backend(std::move(backend)), m_activity(activity), m_clock(clock)
{
}

RepositoriesMonitor::~RepositoriesMonitor() = default;

QVariantMap RepositoriesMonitor::stateValues() const
{
    QVariantMap values;
    for (auto state = m_states.cbegin(); state != m_states.cend(); ++state)
        values.insert(state.key(), repositoryStateValues(state.value()));
    return values;
}

bool RepositoriesMonitor::isPolling() const
{
    return m_poller && m_poller->isTicking();
}

DevPoller &RepositoriesMonitor::poller()
{
    // Made on first use, so `isPolling` has to allow for there being none yet.
    if (!m_poller)
        m_poller = std::make_unique<DevPoller>(interval, [this] { readAll(); }, m_activity, m_clock);
    return *m_poller;
}

void RepositoriesMonitor::demand(const QString &key, const std::optional<QStringList> &folders)
{
    // Taken before the want is stored, so the loop below can tell new folders: with {a} wanted
    // before and {a, b} after, it reads only b. A folder another key already wanted isn't new
    // either.
    const QSet<QString> before = allWanted(m_wanted);
    m_wanted.set(key, folders);
    const QSet<QString> after = allWanted(m_wanted);
    poller().demand(key, folders.has_value());
    // A folder the poller's first look has just queued is skipped by `read` itself.
    for (const QString &folder : after) {
        if (!before.contains(folder))
            read(folder);
    }
}

void RepositoriesMonitor::demandFolders(const QString &key, const QStringList &folders, bool active)
{
    // Inactive gives none, which drops the key. An active view with an empty list is different:
    // its key stays and still counts as a demand on the poller.
    demand(key, active ? std::optional(folders) : std::nullopt);
}

void RepositoriesMonitor::refreshNow()
{
    poller().lookNow();
}

void RepositoriesMonitor::readAll()
{
    for (const QString &folder : allWanted(m_wanted))
        read(folder);
}

void RepositoriesMonitor::read(const QString &folder)
{
    if (m_isDemo || m_reading.contains(folder))
        return;
    // Marks the folder from queueing until `apply`, so a poller look or a demand in that time
    // doesn't queue it twice.
    m_reading.insert(folder);
    const std::optional<QString> git = m_git;
    const auto known = m_states.constFind(folder);
    // The git folder learnt by an earlier read saves the reader a git call. A failed read stores a
    // state without one, so the next read finds it again.
    const std::optional<QString> gitFolder = known == m_states.cend() ? std::nullopt : known->gitFolder;
    const Backend backend = m_backend;
    m_queue.ask(
        this,
        [backend, folder, git, gitFolder]() -> Result {
            // Runs on the worker, so the path found goes back in the result and isn't written to
            // `m_git` here. Folders queued before the first answer each look git up for
            // themselves.
            const std::optional<QString> path = git ? git : backend.gitPath();
            if (!path)
                return {std::nullopt, RepositoryState{.problem = RepositoryProblem::of(RepositoryProblem::Kind::noGit), .read = true}};
            return {path, backend.read(folder, *path, gitFolder)};
        },
        [this, folder](Result result) { apply(folder, result); });
}

void RepositoriesMonitor::apply(const QString &folder, const Result &result)
{
    // Comes before the demo check: a read under way when demo mode starts still lands here, and
    // its folder would otherwise count as being read for good.
    m_reading.remove(folder);
    if (m_isDemo)
        return;
    const bool noGit = result.state.problem && result.state.problem->kind() == RepositoryProblem::Kind::noGit;
    // A git that went missing is looked up again by the next read.
    m_git = noGit ? std::nullopt : result.git;
    // An empty `m_hasGit` differs from both true and false, so the first applied reading signals
    // either way.
    if (m_hasGit != m_git.has_value()) {
        m_hasGit = m_git.has_value();
        Q_EMIT hasGitChanged();
    }
    // A folder with nothing stored is published whatever its state, as there is nothing to compare
    // it with.
    const auto stored = m_states.constFind(folder);
    if (stored != m_states.cend() && *stored == result.state)
        return;
    m_states.insert(folder, result.state);
    Q_EMIT statesChanged();
}

void RepositoriesMonitor::topFolder(const QString &folder, QObject *context,
                                    std::function<void(std::optional<QString>)> answer)
{
    const std::optional<QString> git = m_git;
    const Backend backend = m_backend;
    m_queue.ask(
        context,
        [backend, folder, git]() -> std::optional<QString> {
            const std::optional<QString> path = git ? git : backend.gitPath();
            // None here can mean that git wasn't found as well as that the folder has no working
            // tree. A path found by this job isn't kept for later reads.
            if (!path)
                return std::nullopt;
            return backend.topFolder(folder, *path);
        },
        std::move(answer));
}

void RepositoriesMonitor::showDemo(const std::optional<QHash<QString, RepositoryState>> &states)
{
    // An empty hash still means demo mode; only none leaves it. The live states are dropped either
    // way, so after demo mode views see none until new readings are applied.
    m_isDemo = states.has_value();
    m_states = states.value_or(QHash<QString, RepositoryState>());
    Q_EMIT statesChanged();
    // Demo mode reports git as present. Leaving it makes the answer unknown again, so the next
    // live reading signals it.
    const std::optional<bool> hasGit = states ? std::optional(true) : std::nullopt;
    if (m_hasGit != hasGit) {
        m_hasGit = hasGit;
        Q_EMIT hasGitChanged();
    }
    if (!states)
        poller().lookNow();
}

} // namespace kit
