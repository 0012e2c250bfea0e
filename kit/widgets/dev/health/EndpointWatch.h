#pragma once

#include "kit/widgets/dev/health/EndpointHealth.h"

#include <QHash>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>

namespace kit {

class Clock;
class DevPoller;
class EndpointChecker;
class NetworkReachability;
class PellmarActivity;

// Keeps the health of the web addresses the address-check widgets show. A view hands the watch
// its addresses under a demand key of its own; while any key holds addresses, every address is
// checked about once a minute (one check per address, however many views want it), an address
// new to the watch at once, and the addresses found offline again as soon as the network
// returns. An address that rejects HEAD is checked with GET from then on. `states` changes only
// when an address's health really changed. Made by the host; main thread only.
class EndpointWatch final : public QObject {
    Q_OBJECT
    // Address text → { verdict, label, since, offline, status, failure, latency, latencies }.
    Q_PROPERTY(QVariantMap states READ statesForViews NOTIFY statesChanged)
public:
    static constexpr double interval = 60;
    // An address checked this recently waits for the next look.
    static constexpr double gate = 45;
    // Gaps longer than this break a run of answers.
    static constexpr double window = 180;

    // The checker, activity and clock must outlive the watch; without reachability the network
    // counts as always there.
    EndpointWatch(EndpointChecker &checker, PellmarActivity &activity, const Clock &clock,
                  NetworkReachability *reachability = nullptr, QObject *parent = nullptr);
    ~EndpointWatch() override;

    const QMap<QString, EndpointHealth> &states() const { return m_states; }
    QVariantMap statesForViews() const;
    bool isDemo() const { return m_isDemo; }
    // Whether the watch listens for the network coming back (while any key is held).
    bool isWatchingNetwork() const { return m_networkWatch; }
    // How many checks are in flight.
    qsizetype checking() const { return m_checking.size(); }

    // Sets the key's addresses; none clears the key.
    void watch(const QString &key, const QList<QUrl> &urls);
    // The same for views, with address texts; texts that are no checkable address are skipped.
    Q_INVOKABLE void watchAddresses(const QString &key, const QStringList &addresses);
    // Checks every wanted address now, those in flight excepted.
    Q_INVOKABLE void checkAll();
    // Drops what is known of the address; its next check starts afresh with HEAD.
    Q_INVOKABLE void forget(const QUrl &url);
    // With states: shows exactly those and checks nothing. Without: back to real checks.
    void demo(const std::optional<QMap<QString, EndpointHealth>> &states);

Q_SIGNALS:
    void statesChanged();

private:
    QList<QUrl> uniqueWanted() const;
    void poll();
    void check(const QList<QUrl> &urls);
    void record(const EndpointCheckResult &result, const QString &key, bool usesGET);
    void watchNetwork(bool on);
    void networkReturned();

    EndpointChecker &m_checker;
    PellmarActivity &m_activity;
    const Clock &m_clock;
    NetworkReachability *m_reachability;

    QMap<QString, EndpointHealth> m_states;
    bool m_isDemo = false;
    // Demand keys in the order they came, and each key's addresses.
    QStringList m_keys;
    QHash<QString, QList<QUrl>> m_wanted;
    QSet<QString> m_checking;
    QHash<QString, Date> m_asked;
    QSet<QString> m_wantsGET;
    bool m_networkWatch = false;
    std::unique_ptr<DevPoller> m_poller;
};

} // namespace kit
