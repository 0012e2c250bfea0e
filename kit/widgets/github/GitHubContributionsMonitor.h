#pragma once

#include "kit/concurrency/DemandTarget.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/github/GitHubCLI.h"
#include "kit/widgets/github/GitHubContributions.h"
#include "kit/widgets/github/GitHubPolling.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <optional>

namespace kit {

class Clock;
class PellmarActivity;

// The contribution widgets' data: the signed-in user's calendar, the account state and the
// time of the last good read. It reads only while a view demands it, every 30 minutes, every
// 5 minutes after a read found no network; one read at a time runs off the UI thread. The last
// good calendar survives network and tool failures and is emptied when the tool is missing or
// signed out. Its owner may hand it `onLook`, run after every reading applied, at the end of
// every `showDemo`, and in demo mode in place of each read. The host makes one and hands it to
// the views. UI thread only.
class GitHubContributionsMonitor final : public QObject, public DemandTarget {
    Q_OBJECT
    Q_INTERFACES(kit::DemandTarget)
    Q_PROPERTY(kit::GitHubAccountState state READ state NOTIFY stateChanged)
    Q_PROPERTY(bool hasContributions READ hasContributions NOTIFY contributionsChanged)
    Q_PROPERTY(QString login READ login NOTIFY contributionsChanged)
    Q_PROPERTY(qint64 total READ total NOTIFY contributionsChanged)
    Q_PROPERTY(qint64 currentStreak READ currentStreak NOTIFY contributionsChanged)
    Q_PROPERTY(qint64 longestStreak READ longestStreak NOTIFY contributionsChanged)
    Q_PROPERTY(qint64 latestWeekTotal READ latestWeekTotal NOTIFY contributionsChanged)
    Q_PROPERTY(QDateTime checked READ checkedTime NOTIFY checkedChanged)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY demoChanged)
public:
    // Reads off the UI thread and answers on the context's thread, never for a dead context.
    using Read = std::function<void(QObject *context, std::function<void(GitHubContributionsReading)> done)>;
    // Reads through the tool on a worker thread of its own.
    static Read commandLine(GitHubCLI cli);

    static constexpr double interval = 1800;
    static constexpr double offlineInterval = 300;

    // The collaborators must outlive the monitor, which waits for a read under way when it ends.
    GitHubContributionsMonitor(Read read, AppLauncher &launcher, PellmarActivity &activity, const Clock &clock,
                               QObject *parent = nullptr);
    ~GitHubContributionsMonitor() override;

    const GitHubAccountState &state() const { return m_state; }
    const std::optional<GitHubContributions> &contributions() const { return m_contributions; }
    bool hasContributions() const { return m_contributions.has_value(); }
    QString login() const { return m_contributions ? m_contributions->login : QString(); }
    qint64 total() const { return m_contributions ? m_contributions->total : 0; }
    qint64 currentStreak() const { return m_contributions ? m_contributions->currentStreak() : 0; }
    qint64 longestStreak() const { return m_contributions ? m_contributions->longestStreak() : 0; }
    qint64 latestWeekTotal() const { return m_contributions ? m_contributions->latestWeekTotal() : 0; }
    const std::optional<Date> &checked() const { return m_checked; }
    QDateTime checkedTime() const { return m_checked ? m_checked->toDateTime() : QDateTime(); }
    bool isDemo() const { return m_isDemo; }
    bool isLooking() const { return m_looking; }
    double pollInterval() const;

    const std::function<void()> &onLook() const { return m_onLook; }
    void setOnLook(std::function<void()> onLook) { m_onLook = std::move(onLook); }

    void demand(const QString &key, bool active) override;
    Q_INVOKABLE void refreshNow();
    // The user's profile page, or the service's front page without one; nothing in demo mode.
    Q_INVOKABLE void openProfile();
    // Demo mode with this reading, checked at `checked` (now when none); none returns to live data.
    void showDemo(const std::optional<GitHubContributionsReading> &reading, const std::optional<Date> &checked);

    // The poller's work.
    void refresh();

Q_SIGNALS:
    void stateChanged();
    void contributionsChanged();
    void checkedChanged();
    void demoChanged();

private:
    void finish(const GitHubContributionsReading &reading);
    void apply(const GitHubContributionsReading &reading);
    void look() const;

    Read m_read;
    AppLauncher &m_launcher;
    const Clock &m_clock;

    GitHubAccountState m_state;
    std::optional<GitHubContributions> m_contributions;
    std::optional<Date> m_checked;
    std::function<void()> m_onLook;
    bool m_isDemo = false;
    bool m_looking = false;
    GitHubPolling m_polling;
};

} // namespace kit
