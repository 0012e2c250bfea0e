#pragma once

#include "kit/concurrency/DemandTarget.h"
#include "kit/foundation/AppLauncher.h"
#include "kit/foundation/Date.h"
#include "kit/widgets/github/GitHubCLI.h"
#include "kit/widgets/github/GitHubPolling.h"
#include "kit/widgets/github/GitHubPullsReading.h"

#include <QDateTime>
#include <QObject>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kit {

class Clock;
class PellmarActivity;
class Scheduler;

// The pull-request widgets' data: the open requests waiting for the user's review and those
// the user opened, with their totals, the user's login and the time of the last good read. It
// reads only while a view demands it, every 5 minutes, every minute after a read found no
// network, and once more a minute after the last link opened through it; one read at a time
// runs off the UI thread, and what did not change is not published again. The last good lists
// survive network and tool failures and are emptied when the tool is missing or signed out.
// The host makes one and hands it to the views. UI thread only.
class GitHubPullsMonitor final : public QObject, public DemandTarget {
    Q_OBJECT
    Q_INTERFACES(kit::DemandTarget)
    Q_PROPERTY(kit::GitHubAccountState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QVariantList reviews READ reviewItems NOTIFY reviewsChanged)
    Q_PROPERTY(QVariantList mine READ mineItems NOTIFY mineChanged)
    Q_PROPERTY(qint64 reviewTotal READ reviewTotal NOTIFY reviewTotalChanged)
    Q_PROPERTY(qint64 mineTotal READ mineTotal NOTIFY mineTotalChanged)
    Q_PROPERTY(QString login READ loginText NOTIFY loginChanged)
    Q_PROPERTY(bool partial READ isPartial NOTIFY partialChanged)
    Q_PROPERTY(QDateTime checked READ checkedTime NOTIFY checkedChanged)
    Q_PROPERTY(bool refreshing READ isRefreshing NOTIFY refreshingChanged)
    Q_PROPERTY(bool isDemo READ isDemo NOTIFY demoChanged)
public:
    // Reads off the UI thread and answers on the context's thread, never for a dead context.
    using Read = std::function<void(QObject *context, std::function<void(GitHubPullsReading)> done)>;
    // Reads through the tool on a worker thread of its own.
    static Read commandLine(GitHubCLI cli);

    static constexpr double interval = 300;
    static constexpr double offlineInterval = 60;
    // The look after a link was opened, when the user may have reviewed or merged it.
    static constexpr double openDelay = 60;

    // The collaborators must outlive the monitor, which waits for a read under way when it ends.
    GitHubPullsMonitor(Read read, AppLauncher &launcher, PellmarActivity &activity, Scheduler &scheduler,
                       const Clock &clock, QObject *parent = nullptr);
    ~GitHubPullsMonitor() override;

    const GitHubAccountState &state() const { return m_state; }
    const QList<GitHubPullRequest> &reviews() const { return m_reviews; }
    const QList<GitHubPullRequest> &mine() const { return m_mine; }
    QVariantList reviewItems() const;
    QVariantList mineItems() const;
    qint64 reviewTotal() const { return m_reviewTotal; }
    qint64 mineTotal() const { return m_mineTotal; }
    const std::optional<QString> &login() const { return m_login; }
    QString loginText() const { return m_login.value_or(QString()); }
    bool isPartial() const { return m_partial; }
    const std::optional<Date> &checked() const { return m_checked; }
    QDateTime checkedTime() const { return m_checked ? m_checked->toDateTime() : QDateTime(); }
    bool isRefreshing() const { return m_refreshing; }
    bool isDemo() const { return m_isDemo; }
    double pollInterval() const;

    void demand(const QString &key, bool active) override;
    Q_INVOKABLE void refreshNow();
    // Opens the address, then looks again a minute after the last link opened.
    Q_INVOKABLE void open(const QUrl &url);
    // The same from a text; a text that is no address opens nothing but still looks again.
    Q_INVOKABLE void open(const QString &text);
    // Demo mode with this reading, checked at `checked` (now when none); none returns to live data.
    void showDemo(const std::optional<GitHubPullsReading> &reading, const std::optional<Date> &checked);

    // The poller's work.
    void refresh();

Q_SIGNALS:
    void stateChanged();
    void reviewsChanged();
    void mineChanged();
    void reviewTotalChanged();
    void mineTotalChanged();
    void loginChanged();
    void partialChanged();
    void checkedChanged();
    void refreshingChanged();
    void demoChanged();

private:
    void finish(const GitHubPullsReading &reading);
    void apply(const GitHubPullsReading &reading);
    void setRefreshing(bool refreshing);

    Read m_read;
    AppLauncher &m_launcher;
    Scheduler &m_scheduler;
    const Clock &m_clock;

    GitHubAccountState m_state;
    QList<GitHubPullRequest> m_reviews;
    QList<GitHubPullRequest> m_mine;
    qint64 m_reviewTotal = 0;
    qint64 m_mineTotal = 0;
    std::optional<QString> m_login;
    bool m_partial = false;
    std::optional<Date> m_checked;
    bool m_refreshing = false;
    bool m_isDemo = false;
    GitHubPolling m_polling;
};

} // namespace kit
