/*
 * Holds the two pull-request lists with their totals, login and account state, and signals changes
 * to the views. The poller calls refresh, which starts one read at a time; finish takes the
 * answer, applies it and chooses the next polling interval, while showDemo feeds the same apply
 * directly. In demo mode no read starts and a late answer is dropped. Both forms of open also book
 * a delayed look.
 */
#include "kit/widgets/github/GitHubPullsMonitor.h"

#include "kit/foundation/Clock.h"
#include "kit/widgets/github/GitHubPullsReader.h"

#include <QVariant>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

using AccountKind = GitHubAccountState::Kind;

// Copies each request into a QVariant, in the same order, so a change to an item does not reach
// the monitor's own list.
QVariantList items(const QList<GitHubPullRequest> &requests)
{
    QVariantList list;
    list.reserve(requests.size());
    for (const GitHubPullRequest &request : requests)
        list.append(QVariant::fromValue(request));
    return list;
}

// Sets `field` and tells its observers, only when the value differs.
template <typename T>
void publish(GitHubPullsMonitor *monitor, T &field, const T &value, void (GitHubPullsMonitor::*changed)())
{
    if (field == value)
        return;
    // Written before the signal, so that a slot reading the field back gets the new value.
    field = value;
    Q_EMIT(monitor->*changed)();
}

} // namespace

GitHubPullsMonitor::Read GitHubPullsMonitor::commandLine(GitHubCLI cli)
{
    auto worker = gitHubWorker<GitHubPullsReading>(u"app.orlanthe.github.pulls"_s);
    return [worker, cli = std::move(cli)](QObject *context, std::function<void(GitHubPullsReading)> done) {
        worker(context, [cli] { return GitHubPullsReader::read(cli); }, std::move(done));
    };
}

GitHubPullsMonitor::GitHubPullsMonitor(Read read, AppLauncher &launcher, PellmarActivity &activity,
                                       Scheduler &scheduler, const Clock &clock, QObject *parent)
    : QObject(parent), m_read(std::move(read)), m_launcher(launcher), m_scheduler(scheduler), m_clock(clock),
      m_polling(interval, [this] { refresh(); }, activity, clock)
{
}

GitHubPullsMonitor::~GitHubPullsMonitor() = default;

QVariantList GitHubPullsMonitor::reviewItems() const
{
    return items(m_reviews);
}

QVariantList GitHubPullsMonitor::mineItems() const
{
    return items(m_mine);
}

double GitHubPullsMonitor::pollInterval() const
{
    return m_polling.interval();
}

void GitHubPullsMonitor::demand(const QString &key, bool active)
{
    m_polling.demand(key, active);
}

void GitHubPullsMonitor::refreshNow()
{
    m_polling.lookNow();
}

void GitHubPullsMonitor::refresh()
{
    // A call during a read is dropped, not queued.
    if (m_refreshing || m_isDemo)
        return;
    setRefreshing(true);
    m_read(this, [this](GitHubPullsReading reading) { finish(reading); });
}

void GitHubPullsMonitor::finish(const GitHubPullsReading &reading)
{
    // Comes before the demo check, because a flag left set would make refresh return at once even
    // after demo mode ends.
    setRefreshing(false);
    if (m_isDemo)
        return;
    apply(reading);
    // Chosen anew after each live answer, so the first one that is not offline brings back the
    // normal interval.
    m_polling.setInterval(reading.state.kind() == AccountKind::offline ? offlineInterval : interval);
}

void GitHubPullsMonitor::apply(const GitHubPullsReading &reading)
{
    publish(this, m_state, reading.state, &GitHubPullsMonitor::stateChanged);
    switch (reading.state.kind()) {
    case AccountKind::ready:
        // Each field is set and signalled in turn, so a slot run directly by reviewsChanged can
        // still read the old total.
        publish(this, m_reviews, reading.reviews, &GitHubPullsMonitor::reviewsChanged);
        publish(this, m_mine, reading.mine, &GitHubPullsMonitor::mineChanged);
        publish(this, m_reviewTotal, reading.reviewTotal, &GitHubPullsMonitor::reviewTotalChanged);
        publish(this, m_mineTotal, reading.mineTotal, &GitHubPullsMonitor::mineTotalChanged);
        publish(this, m_login, reading.login, &GitHubPullsMonitor::loginChanged);
        publish(this, m_partial, reading.partial, &GitHubPullsMonitor::partialChanged);
        // Signalled for every good answer, even when nothing else in it differs from the last.
        m_checked = m_clock.now();
        Q_EMIT checkedChanged();
        break;
    case AccountKind::noCLI:
    case AccountKind::signedOut:
        // `partial` is left as it was: it says how the last good answer came.
        m_reviews.clear();
        Q_EMIT reviewsChanged();
        m_mine.clear();
        Q_EMIT mineChanged();
        m_reviewTotal = 0;
        Q_EMIT reviewTotalChanged();
        m_mineTotal = 0;
        Q_EMIT mineTotalChanged();
        m_login.reset();
        Q_EMIT loginChanged();
        m_checked.reset();
        Q_EMIT checkedChanged();
        break;
    // The lists, totals and time of the last good answer stay as they were; only the state shows
    // that the newer read gave none.
    case AccountKind::unknown:
    case AccountKind::offline:
    case AccountKind::failed:
        break;
    }
}

void GitHubPullsMonitor::open(const QUrl &url)
{
    m_launcher.openUrl(url);
    // Each call replaces the look booked before, so opening three requests in a row leaves one
    // look, timed from the last.
    m_polling.lookLater(m_scheduler, this, openDelay);
}

void GitHubPullsMonitor::open(const QString &text)
{
    // Strict parsing makes malformed text invalid instead of repairing it. Such text opens
    // nothing, but the look below is booked all the same.
    const QUrl url(text, QUrl::StrictMode);
    if (url.isValid() && !url.isEmpty())
        m_launcher.openUrl(url);
    m_polling.lookLater(m_scheduler, this, openDelay);
}

void GitHubPullsMonitor::showDemo(const std::optional<GitHubPullsReading> &reading, const std::optional<Date> &checked)
{
    if (m_isDemo != reading.has_value()) {
        m_isDemo = reading.has_value();
        Q_EMIT demoChanged();
    }
    if (!reading) {
        // Applied for its effect of emptying the lists, totals, login and time; the state is then
        // set back to a default one until a live read answers.
        apply({.state = GitHubAccountState::of(AccountKind::signedOut)});
        m_state = GitHubAccountState();
        Q_EMIT stateChanged();
        // Has to follow the change of m_isDemo to false, or refresh would return without reading.
        m_polling.lookNowIfDemanded();
        return;
    }
    apply(*reading);
    if (reading->state.kind() == AccountKind::ready) {
        // Replaces the time that apply has just stamped, so observers get checkedChanged twice for
        // a ready demo reading.
        m_checked = checked.value_or(m_clock.now());
        Q_EMIT checkedChanged();
    }
}

void GitHubPullsMonitor::setRefreshing(bool refreshing)
{
    publish(this, m_refreshing, refreshing, &GitHubPullsMonitor::refreshingChanged);
}

} // namespace kit
