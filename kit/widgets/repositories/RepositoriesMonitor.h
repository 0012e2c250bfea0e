#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/DemandTarget.h"
#include "kit/concurrency/Worker.h"
#include "kit/widgets/repositories/RepositoryReader.h"
#include "kit/widgets/repositories/RepositoryState.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class Clock;
class DevPoller;
class PellmarActivity;

// Every folder named in the views' wants, each once.
QSet<QString> allWanted(const Demand<QStringList> &wanted);

// The repository widgets' data: a state for every folder a view asked for, read with git as
// soon as a folder is first wanted and then every 30 s while a view demands the monitor. Every
// git call runs on the monitor's one worker, so reads never overlap and a folder is never
// queued twice; a state is published only when it changed. Paths are taken exactly as given.
// The host makes one and hands it to the views. UI thread only.
class RepositoriesMonitor final : public QObject, public FolderDemandTarget {
    Q_OBJECT
    Q_INTERFACES(kit::FolderDemandTarget)
    // Each watched folder's state, by folder, as `repositoryStateValues` gives it.
    Q_PROPERTY(QVariantMap states READ stateValues NOTIFY statesChanged)
    // Undefined until the first reading is applied.
    Q_PROPERTY(QVariant hasGit READ hasGitValue NOTIFY hasGitChanged)
public:
    // What the monitor asks of git, each called on its worker; the reader by default, scripted
    // in tests.
    struct Backend {
        std::function<std::optional<QString>()> gitPath;
        std::function<RepositoryState(const QString &folder, const QString &git, const std::optional<QString> &gitFolder)> read;
        std::function<std::optional<QString>(const QString &folder, const QString &git)> topFolder;
    };
    static Backend reader(RepositoryReader::Options options = {});

    static constexpr double interval = 30;

    // The activity and the clock must outlive the monitor, which waits for the git call under
    // way when it ends.
    RepositoriesMonitor(Backend backend, PellmarActivity &activity, const Clock &clock, QObject *parent = nullptr);
    ~RepositoriesMonitor() override;

    const QHash<QString, RepositoryState> &states() const { return m_states; }
    // None until the first reading is applied.
    std::optional<bool> hasGit() const { return m_hasGit; }
    QVariantMap stateValues() const;
    QVariant hasGitValue() const { return m_hasGit ? QVariant(*m_hasGit) : QVariant(); }
    bool isDemo() const { return m_isDemo; }
    const QSet<QString> &reading() const { return m_reading; }
    bool isPolling() const;

    // The folders a view wants under its key; none removes the key.
    void demand(const QString &key, const std::optional<QStringList> &folders);
    // The same for views, which hold a key and a list while they are shown.
    void demandFolders(const QString &key, const QStringList &folders, bool active) override;
    Q_INVOKABLE void refreshNow();
    // Answers on the context's thread, after every read queued before it, with the top folder
    // of the working tree holding the folder, or none.
    void topFolder(const QString &folder, QObject *context, std::function<void(std::optional<QString>)> answer);
    // Demo mode with these states; none returns to live data and reads every wanted folder.
    void showDemo(const std::optional<QHash<QString, RepositoryState>> &states);

Q_SIGNALS:
    void statesChanged();
    void hasGitChanged();

private:
    struct Result {
        std::optional<QString> git;
        RepositoryState state;
    };

    DevPoller &poller();
    void readAll();
    void read(const QString &folder);
    void apply(const QString &folder, const Result &result);

    Backend m_backend;
    PellmarActivity &m_activity;
    const Clock &m_clock;

    QHash<QString, RepositoryState> m_states;
    std::optional<bool> m_hasGit;
    bool m_isDemo = false;
    std::optional<QString> m_git;
    Demand<QStringList> m_wanted;
    QSet<QString> m_reading;
    std::unique_ptr<DevPoller> m_poller;
    // Last, so it ends first: the git call under way finishes while everything else still lives.
    Worker m_queue{QStringLiteral("app.orlanthe.git"), Worker::finish};
};

} // namespace kit
