#pragma once

#include "kit/system/AccessibilityAccess.h"
#include "kit/concurrency/Scheduler.h"
#include "kit/foundation/NotificationCenter.h"

#include <QList>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kit {

// Notices while the program runs when the permission to type keys is granted or revoked, and
// publishes the change. While watching without the permission it checks every `pollInterval`;
// once granted it stops polling, and a revocation is seen at the next system notice or the next
// time the application becomes active. Main thread only.
class AccessibilityWatcher final : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isGranted READ isGranted NOTIFY isGrantedChanged)
public:
    using Check = std::function<bool()>;
    using Observation = NotificationCenter::Observation;
    // Starts telling `handler` each time the application becomes active, until the result ends.
    using ObserveActivation = std::function<Observation(std::function<void()> handler)>;

    // The notice other processes send when the permission may have changed.
    static constexpr QLatin1StringView systemNotice{"com.apple.accessibility.api"};

    struct Settings {
        double pollInterval = 2.0;
        // Extra checks after a system notice: the system may settle the new state a little later.
        QList<double> settleDelays{0.5, 1.5};
    };

    // Starts from the state `check` gives now, without publishing it.
    AccessibilityWatcher(Check check, Settings settings, NotificationCenter &systemCenter, Scheduler &scheduler,
                         ObserveActivation observeActivation, QObject *parent = nullptr);
    ~AccessibilityWatcher() override;

    // Tells each time this process's application becomes active (the Qt application state).
    static ObserveActivation applicationActivations();

    bool isGranted() const { return m_isGranted; }
    bool isWatching() const { return m_isWatching; }
    bool isPolling() const { return m_poll.isActive(); }

    void start();
    void stop();
    // Checks now and answers the change, if any.
    std::optional<AccessibilityAccess::GrantWatch::Change> refresh();

Q_SIGNALS:
    void isGrantedChanged();
    // The new state, on every change.
    void changed(bool granted);

private:
    void refreshAndSettle();
    void updatePoll();

    Check m_check;
    Settings m_settings;
    NotificationCenter &m_systemCenter;
    Scheduler &m_scheduler;
    ObserveActivation m_observeActivation;
    bool m_isGranted = false;
    bool m_isWatching = false;
    AccessibilityAccess::GrantWatch m_watch;
    std::vector<Observation> m_observations;
    ScheduledWork m_poll;
};

} // namespace kit
