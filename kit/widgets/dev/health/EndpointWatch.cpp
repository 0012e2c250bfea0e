/*
 * Gathers the addresses that views want, has them checked, and keeps the latest health under each
 * address text. New demand, the poller, a returning network, checkAll and the end of a demo all go
 * through check, which skips addresses in flight; outcomes come back to record, which stores them
 * and signals a change. Only poll applies the gate, the others ask at once. A state stays when its
 * address is no longer wanted, until forget or demo removes it.
 */
#include "kit/widgets/dev/health/EndpointWatch.h"

#include "kit/foundation/Clock.h"
#include "kit/process/DevPoller.h"
#include "kit/widgets/dev/health/EndpointChecker.h"
#include "kit/widgets/dev/health/EndpointURL.h"
#include "kit/system/NetworkReachability.h"

#include <QPointer>
#include <QVariantList>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

QVariantMap forViews(const EndpointHealth &health)
{
    const EndpointVerdict verdict = verdictOf(health);
    QVariantList latencies;
    // A missing sample becomes an invalid QVariant, so the other samples keep their places.
    for (const std::optional<double> &sample : health.latencies)
        latencies.append(sample ? QVariant(*sample) : QVariant());
    QVariantMap row{{u"verdict"_s, enumName(verdict)},
                    {u"label"_s, label(verdict)},
                    {u"offline"_s, health.offline},
                    {u"latencies"_s, latencies}};
    // Facts that are not known leave their key out of the row.
    if (health.since)
        row.insert(u"since"_s, health.since->toDateTime());
    if (health.verdict) {
        if (health.verdict->status)
            row.insert(u"status"_s, *health.verdict->status);
        if (health.verdict->latency)
            row.insert(u"latency"_s, *health.verdict->latency);
        if (health.verdict->failure)
            row.insert(u"failure"_s, label(*health.verdict->failure));
    }
    return row;
}

} // namespace

EndpointWatch::EndpointWatch(EndpointChecker &checker, PellmarActivity &activity, const Clock &clock,
                             NetworkReachability *reachability, QObject *parent)
    : QObject(parent), m_checker(checker), m_activity(activity), m_clock(clock), m_reachability(reachability)
{
}

// Stands here because unique_ptr needs the full DevPoller type, which the header only declares.
EndpointWatch::~EndpointWatch() = default;

QVariantMap EndpointWatch::statesForViews() const
{
    QVariantMap states;
    for (auto it = m_states.begin(); it != m_states.end(); ++it)
        states.insert(it.key(), forViews(it.value()));
    return states;
}

// The first holder decides the order: with X, Y under one key and Y, Z under a later one, the
// result is X, Y, Z.
QList<QUrl> EndpointWatch::uniqueWanted() const
{
    QList<QUrl> unique;
    QSet<QString> seen;
    for (const QString &key : m_keys) {
        for (const QUrl &url : m_wanted.value(key)) {
            const QString text = EndpointURL::text(url);
            if (!seen.contains(text)) {
                seen.insert(text);
                unique.append(url);
            }
        }
    }
    return unique;
}

void EndpointWatch::watch(const QString &key, const QList<QUrl> &urls)
{
    // Taken before the change, so that only addresses new to all keys are checked: if one view
    // holds X and another brings X and Y, only Y is.
    QSet<QString> before;
    for (const QUrl &url : uniqueWanted())
        before.insert(EndpointURL::text(url));
    if (urls.isEmpty()) {
        m_wanted.remove(key);
        m_keys.removeAll(key);
    } else {
        if (!m_wanted.contains(key))
            m_keys.append(key);
        m_wanted.insert(key, urls);
    }
    if (!m_poller) {
        m_poller = std::make_unique<DevPoller>(
            interval,
            [watch = QPointer<EndpointWatch>(this)] {
                if (watch)
                    watch->poll();
            },
            m_activity, m_clock);
    }
    m_poller->demand(key, m_wanted.contains(key));
    QList<QUrl> added;
    for (const QUrl &url : uniqueWanted()) {
        if (!before.contains(EndpointURL::text(url)))
            added.append(url);
    }
    check(added);
    // Comes after the demand above, so that the last key to go also ends the listening.
    watchNetwork(m_poller->isDemanded());
}

void EndpointWatch::watchAddresses(const QString &key, const QStringList &addresses)
{
    QList<QUrl> urls;
    for (const QString &address : addresses) {
        const QUrl url(address, QUrl::StrictMode);
        if (url.isValid() && EndpointURL::isCheckable(url))
            urls.append(url);
    }
    // If no text passed, the empty list clears the key.
    watch(key, urls);
}

void EndpointWatch::poll()
{
    const Date now = m_clock.now();
    QList<QUrl> due;
    for (const QUrl &url : uniqueWanted()) {
        const auto asked = m_asked.constFind(EndpointURL::text(url));
        // With looks 60 seconds apart, an address asked at second 30 is only 30 seconds old at 60
        // and waits until 120; one asked at 10 is due at 60.
        if (asked == m_asked.constEnd() || now.secondsSince(*asked) >= gate)
            due.append(url);
    }
    check(due);
}

void EndpointWatch::checkAll()
{
    check(uniqueWanted());
}

void EndpointWatch::check(const QList<QUrl> &urls)
{
    if (m_isDemo)
        return;
    for (const QUrl &url : urls) {
        const QString key = EndpointURL::text(url);
        if (m_checking.contains(key))
            continue;
        // Marked before the checker is called, so that an outcome delivered at once would still
        // find the mark to remove.
        m_checking.insert(key);
        m_asked.insert(key, m_clock.now());
        const bool usesGET = m_wantsGET.contains(key);
        // A first check counts as coming after a healthy one: its transient failure is
        // confirmed by a second probe before it is shown.
        const auto state = m_states.constFind(key);
        const bool wasUp = state == m_states.constEnd() || !state->verdict || state->verdict->isUp();
        m_checker.check(url, usesGET, wasUp, this, [this, key](const EndpointChecker::Outcome &outcome) {
            record(outcome.result, key, outcome.useGET);
        });
    }
}

void EndpointWatch::record(const EndpointCheckResult &result, const QString &key, bool usesGET)
{
    // Cleared in a demo too: a mark left behind would make check skip the address from then on.
    m_checking.remove(key);
    if (m_isDemo)
        return;
    // GET sticks: a later outcome without it does not undo this, only forget does.
    if (usesGET)
        m_wantsGET.insert(key);
    const auto current = m_states.constFind(key);
    EndpointHealth health = current == m_states.constEnd() ? EndpointHealth{} : *current;
    health.record(result, window);
    if (current != m_states.constEnd() && *current == health)
        return;
    m_states.insert(key, health);
    Q_EMIT statesChanged();
}

void EndpointWatch::watchNetwork(bool on)
{
    // A second connect would run the handler twice for each change.
    if (!m_reachability || on == m_networkWatch)
        return;
    m_networkWatch = on;
    if (on) {
        connect(m_reachability, &NetworkReachability::onlineChanged, this, [this](bool online) {
            if (online)
                networkReturned();
        });
    } else {
        disconnect(m_reachability, &NetworkReachability::onlineChanged, this, nullptr);
    }
}

void EndpointWatch::networkReturned()
{
    QList<QUrl> offline;
    for (const QUrl &url : uniqueWanted()) {
        const auto state = m_states.constFind(EndpointURL::text(url));
        if (state != m_states.constEnd() && state->offline)
            offline.append(url);
    }
    check(offline);
}

// Without its asked time, an address still wanted is due at the next poll.
void EndpointWatch::forget(const QUrl &url)
{
    const QString key = EndpointURL::text(url);
    m_asked.remove(key);
    m_wantsGET.remove(key);
    if (m_states.remove(key) > 0)
        Q_EMIT statesChanged();
}

void EndpointWatch::demo(const std::optional<QMap<QString, EndpointHealth>> &states)
{
    // Set before check runs, which does nothing in a demo. An empty map is still a demo; only
    // passing no map ends it, which clears the states and checks every wanted address again.
    m_isDemo = states.has_value();
    const QMap<QString, EndpointHealth> next = states.value_or(QMap<QString, EndpointHealth>());
    if (next != m_states) {
        m_states = next;
        Q_EMIT statesChanged();
    }
    if (!states)
        check(uniqueWanted());
}

} // namespace kit
