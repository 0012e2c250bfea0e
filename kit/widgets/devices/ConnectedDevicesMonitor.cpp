/*
 * Keeps a published device list in step with the sources for as long as somebody asks for it.
 * Demands and the demonstration list decide through reconsider whether watching runs; source
 * signals, the safety timer and waking all lead to scheduleRead, then readNow, the worker and
 * apply. m_generation ties this together: start and stop each raise it, and a source trigger or
 * result carrying an older number is ignored.
 */
#include "kit/widgets/devices/ConnectedDevicesMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/devices/AccessorySources.h"
#include "kit/widgets/devices/ConnectedDeviceSources.h"

#include <QPointer>

#include <algorithm>

namespace kit {

ConnectedDevicesMonitor::ConnectedDevicesMonitor(const AccessorySources &sources, PellmarActivity &activity, Scheduler &scheduler,
                                                 QObject *parent)
    : QObject(parent), m_sources(sources), m_activity(activity), m_scheduler(scheduler)
{
    // The activity keeps its handlers for its whole life, so this one must find a monitor
    // that has gone and do nothing.
    m_activity.onWake([monitor = QPointer(this)] {
        if (monitor)
            monitor->scheduleRead(debounceSeconds);
    });
}

ConnectedDevicesMonitor::~ConnectedDevicesMonitor()
{
    // The base class would drop these connections only after the members are gone, and a trigger
    // arriving in between would touch them.
    for (const QMetaObject::Connection &trigger : m_triggers)
        disconnect(trigger);
}

void ConnectedDevicesMonitor::demand(const QString &key, bool wanted)
{
    m_wanted.set(key, wanted);
    reconsider();
}

void ConnectedDevicesMonitor::setDemo(std::optional<std::vector<ConnectedDevice>> demo)
{
    // Clearing a demonstration that was never set must not empty the real list, so the earlier
    // state is remembered.
    const bool hadDemo = m_demo.has_value();
    m_demo = std::move(demo);
    if (m_demo) {
        stop();
        publish(*m_demo);
        setHasRead(true);
    } else if (hadDemo) {
        publish({});
        setHasRead(false);
        reconsider();
    }
}

void ConnectedDevicesMonitor::reconsider()
{
    if (m_wanted.active() && !m_demo) {
        if (!m_watching)
            start();
    } else if (m_watching) {
        stop();
    }
}

void ConnectedDevicesMonitor::start()
{
    m_watching = true;
    const int generation = ++m_generation;
    const auto trigger = [this, generation] {
        if (generation == m_generation)
            scheduleRead(debounceSeconds);
    };
    m_triggers.push_back(connect(&m_sources, &AccessorySources::devicesChanged, this, trigger));
    m_triggers.push_back(connect(&m_sources, &AccessorySources::powerSourcesChanged, this, trigger));
    m_safetyTimer = m_activity.every(safetySeconds, safetyTolerance, [this] { scheduleRead(debounceSeconds); });
    scheduleRead(0);
}

void ConnectedDevicesMonitor::stop()
{
    m_watching = false;
    // A read asked for in generation 3 is dropped after a stop (4) and a restart (5), though
    // watching is on again.
    ++m_generation;
    for (const QMetaObject::Connection &trigger : m_triggers)
        disconnect(trigger);
    m_triggers.clear();
    m_safetyTimer.cancel();
    m_readWork.cancel();
}

void ConnectedDevicesMonitor::scheduleRead(double seconds)
{
    if (!m_watching)
        return;
    // Replacing the pending read cancels it, so a burst of triggers gives one read.
    m_readWork = m_scheduler.after(seconds, this, [this] { readNow(); });
}

void ConnectedDevicesMonitor::readNow()
{
    m_readWork.detach();
    // A read falling due during a pause is given up, not kept; the wake handler schedules a new
    // one.
    if (!m_watching || !m_activity.isActive())
        return;
    const int generation = m_generation;
    m_queue.ask(this, [&sources = m_sources] { return ConnectedDeviceSources::read(sources); },
                [this, generation](std::vector<ConnectedDevice> devices) {
                    if (generation == m_generation && !m_demo)
                        apply(std::move(devices));
                });
}

void ConnectedDevicesMonitor::apply(std::vector<ConnectedDevice> devices)
{
    // Compared with the old list, so this must come before publish replaces it. An empty result
    // counts as all known, and a follow-up that finds the same ids asks for no further one.
    const bool allKnown = std::all_of(devices.begin(), devices.end(), [this](const ConnectedDevice &device) {
        return std::any_of(m_devices.begin(), m_devices.end(), [&device](const ConnectedDevice &shown) { return shown.id == device.id; });
    });
    setHasRead(true);
    publish(std::move(devices));
    // Not held in m_readWork, where the next trigger would replace it. The extra read comes after
    // 2 + 0.25 seconds, as it passes through the debounce too.
    if (!allKnown)
        m_scheduler.after(newDeviceSeconds, this, [this] { scheduleRead(debounceSeconds); }).detach();
}

void ConnectedDevicesMonitor::publish(std::vector<ConnectedDevice> devices)
{
    if (devices == m_devices)
        return;
    m_devices = std::move(devices);
    Q_EMIT devicesChanged();
}

void ConnectedDevicesMonitor::setHasRead(bool hasRead)
{
    if (m_hasRead == hasRead)
        return;
    m_hasRead = hasRead;
    Q_EMIT hasReadChanged();
}

} // namespace kit
