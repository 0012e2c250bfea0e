/*
 * Keeps a cached grant state in step with what the supplied check answers. System notices,
 * application activations and a poll all end in refresh, which compares the answer with the stored
 * state, adjusts the poll and emits signals only on a difference. The poll runs only while
 * watching without the grant, so start, stop and refresh each call updatePoll after changing
 * either condition.
 */
#include "kit/system/AccessibilityWatcher.h"

#include <QGuiApplication>
#include <QPointer>

namespace kit {

AccessibilityWatcher::AccessibilityWatcher(Check check, Settings settings, NotificationCenter &systemCenter,
                                           Scheduler &scheduler, ObserveActivation observeActivation, QObject *parent)
    : QObject(parent), m_check(std::move(check)), m_settings(std::move(settings)), m_systemCenter(systemCenter),
      m_scheduler(scheduler), m_observeActivation(std::move(observeActivation))
{
    // Seeds both copies of the state directly, so the first refresh emits only if the answer has
    // changed since construction.
    m_watch.isGranted = m_check();
    m_isGranted = m_watch.isGranted;
}

AccessibilityWatcher::~AccessibilityWatcher() = default;

AccessibilityWatcher::ObserveActivation AccessibilityWatcher::applicationActivations()
{
    return [](std::function<void()> handler) {
        auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
        if (!app)
            return Observation();
        // The connection handle is kept so that ending the observation disconnects just this
        // handler.
        const QMetaObject::Connection connection =
            QObject::connect(app, &QGuiApplication::applicationStateChanged, app,
                             [handler = std::move(handler)](Qt::ApplicationState state) {
                                 if (state == Qt::ApplicationActive)
                                     handler();
                             });
        return Observation([connection] { QObject::disconnect(connection); });
    };
}

void AccessibilityWatcher::start()
{
    if (m_isWatching)
        return;
    // Set before refresh, because updatePoll starts no poll while this is false.
    m_isWatching = true;
    const QPointer<AccessibilityWatcher> self(this);
    m_observations.push_back(m_systemCenter.observe(systemNotice, [self](const std::optional<QString> &) {
        if (self)
            self->refreshAndSettle();
    }));
    if (m_observeActivation) {
        m_observations.push_back(m_observeActivation([self] {
            if (self)
                self->refresh();
        }));
    }
    refresh();
    updatePoll();
}

void AccessibilityWatcher::stop()
{
    if (!m_isWatching)
        return;
    m_isWatching = false;
    m_observations.clear();
    updatePoll();
}

std::optional<AccessibilityAccess::GrantWatch::Change> AccessibilityWatcher::refresh()
{
    const bool granted = m_check();
    const std::optional<AccessibilityAccess::GrantWatch::Change> change = m_watch.update(granted);
    // Runs after the watch has stored the new state, which updatePoll reads, and before the
    // signals, so listeners already see the poll adjusted.
    updatePoll();
    if (!change)
        return std::nullopt;
    m_isGranted = granted;
    Q_EMIT isGrantedChanged();
    Q_EMIT changed(granted);
    return change;
}

void AccessibilityWatcher::refreshAndSettle()
{
    if (!m_isWatching)
        return;
    refresh();
    for (const double delay : m_settings.settleDelays) {
        // The context drops the re-check once the watcher is gone.
        m_scheduler.after(delay, this, [this] { refresh(); }).detach();
    }
}

void AccessibilityWatcher::updatePoll()
{
    // An active poll is left alone, so repeated refreshes don't restart its period. With the
    // default interval of 2.0 the tolerance is 0.5.
    const bool wanted = m_isWatching && !m_watch.isGranted;
    if (wanted && !m_poll.isActive()) {
        // A quarter of the period is tolerance enough for the coarse grade.
        m_poll = m_scheduler.every(m_settings.pollInterval, this, [this] { refresh(); }, m_settings.pollInterval / 4);
    } else if (!wanted && m_poll.isActive()) {
        m_poll.cancel();
    }
}

} // namespace kit
