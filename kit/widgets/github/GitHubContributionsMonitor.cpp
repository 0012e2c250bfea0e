/*
 * Keeps the newest contribution reading and turns what changed into property signals. The poller
 * calls refresh, which starts one asynchronous read; the answer returns through finish, which
 * stores it by way of apply, picks the next interval and then runs the owner's hook. Demo readings
 * go through the same apply into the same fields, so a live answer that arrives during demo mode
 * is discarded.
 */
#include "kit/widgets/github/GitHubContributionsMonitor.h"

#include "kit/foundation/Clock.h"
#include "kit/widgets/github/GitHubContributionsReader.h"

using namespace Qt::StringLiterals;

namespace kit {

namespace {

using Kind = GitHubAccountState::Kind;

} // namespace

GitHubContributionsMonitor::Read GitHubContributionsMonitor::commandLine(GitHubCLI cli)
{
    auto worker = gitHubWorker<GitHubContributionsReading>(u"app.orlanthe.github.contributions"_s);
    return [worker, cli = std::move(cli)](QObject *context, std::function<void(GitHubContributionsReading)> done) {
        // The job takes its own copy of cli, so it does not depend on this function object
        // outliving the read.
        worker(context, [cli] { return GitHubContributionsReader::read(cli); }, std::move(done));
    };
}

GitHubContributionsMonitor::GitHubContributionsMonitor(Read read, AppLauncher &launcher, PellmarActivity &activity,
                                                       const Clock &clock, QObject *parent)
    : QObject(parent), m_read(std::move(read)), m_launcher(launcher), m_clock(clock),
      m_polling(interval, [this] { refresh(); }, activity, clock)
{
}

GitHubContributionsMonitor::~GitHubContributionsMonitor() = default;

double GitHubContributionsMonitor::pollInterval() const
{
    return m_polling.interval();
}

void GitHubContributionsMonitor::demand(const QString &key, bool active)
{
    m_polling.demand(key, active);
}

void GitHubContributionsMonitor::refreshNow()
{
    m_polling.lookNow();
}

void GitHubContributionsMonitor::look() const
{
    if (m_onLook)
        m_onLook();
}

void GitHubContributionsMonitor::refresh()
{
    // A call during a read is dropped, not queued. Only finish clears the flag, so a Read has to
    // call done before another live read can start.
    if (m_looking)
        return;
    if (m_isDemo) {
        look();
        return;
    }
    m_looking = true;
    m_read(this, [this](GitHubContributionsReading reading) { finish(reading); });
}

void GitHubContributionsMonitor::finish(const GitHubContributionsReading &reading)
{
    // Cleared before the demo check, so that a read ending in demo mode does not block the live
    // reads after it.
    m_looking = false;
    if (m_isDemo)
        return;
    apply(reading);
    m_polling.setInterval(reading.state.kind() == Kind::offline ? offlineInterval : interval);
    look();
}

void GitHubContributionsMonitor::apply(const GitHubContributionsReading &reading)
{
    if (reading.state != m_state) {
        m_state = reading.state;
        Q_EMIT stateChanged();
    }
    switch (reading.state.kind()) {
    case Kind::ready:
        if (m_contributions != reading.contributions) {
            m_contributions = reading.contributions;
            Q_EMIT contributionsChanged();
        }
        // The time moves on even when the calendar is unchanged, so this signal goes out for every
        // good reading.
        m_checked = m_clock.now();
        Q_EMIT checkedChanged();
        break;
    case Kind::noCLI:
    case Kind::signedOut:
        m_contributions.reset();
        Q_EMIT contributionsChanged();
        m_checked.reset();
        Q_EMIT checkedChanged();
        break;
    case Kind::unknown:
    case Kind::offline:
    case Kind::failed:
        break;
    }
}

void GitHubContributionsMonitor::openProfile()
{
    if (m_isDemo)
        return;
    if (m_contributions && m_contributions->profile)
        m_launcher.openUrl(*m_contributions->profile);
    else
        m_launcher.openUrl(QUrl(u"https://"_s + GitHubContributionsReader::webHost()));
}

void GitHubContributionsMonitor::showDemo(const std::optional<GitHubContributionsReading> &reading,
                                          const std::optional<Date> &checked)
{
    if (m_isDemo != reading.has_value()) {
        m_isDemo = reading.has_value();
        Q_EMIT demoChanged();
    }
    if (reading) {
        apply(*reading);
        if (reading->state.kind() == Kind::ready) {
            // Replaces the time that apply has just stamped.
            m_checked = checked.value_or(m_clock.now());
            Q_EMIT checkedChanged();
        }
    } else {
        // The signed-out reading is applied for its effect of emptying the calendar and the time;
        // the state then goes back to a default one until a live read answers.
        apply({.state = GitHubAccountState::of(Kind::signedOut)});
        m_state = GitHubAccountState();
        Q_EMIT stateChanged();
        // The demo flag is already false here, otherwise refresh would not start a live read.
        m_polling.lookNowIfDemanded();
    }
    look();
}

} // namespace kit
