/*
 * Runs battery readings on a worker queue and publishes their results as signals. Demand starts
 * and stops the monitor; while it runs, the timer and the power source signal both lead to read(),
 * whose result comes back through apply(). A generation number ties each result to the state it
 * was asked in, and a demonstration list replaces readings altogether.
 */
#include "kit/widgets/devices/AccessoryBatteryMonitor.h"

#include "kit/system/PellmarActivity.h"
#include "kit/widgets/devices/AccessoryBatteryReader.h"
#include "kit/widgets/devices/AccessorySources.h"

namespace kit {

AccessoryBatteryMonitor::AccessoryBatteryMonitor(const AccessorySources &sources, PellmarActivity &activity, QObject *parent)
    : QObject(parent), m_sources(sources), m_activity(activity)
{
}

AccessoryBatteryMonitor::~AccessoryBatteryMonitor()
{
    disconnect(m_notifications);
}

void AccessoryBatteryMonitor::demand(const QString &key, bool active)
{
    switch (m_demands.set(key, active)) {
    case DemandChange::started: start(); break;
    case DemandChange::stopped: stop(); break;
    case DemandChange::changed:
    case DemandChange::none: break;
    }
}

void AccessoryBatteryMonitor::start()
{
    if (m_running)
        return;
    // Set before the signal and the first reading, because read() returns at once while this is
    // false.
    m_running = true;
    Q_EMIT runningChanged();
    // A change of the power sources is read even while a pause holds; only the timer waits.
    m_notifications = connect(&m_sources, &AccessorySources::powerSourcesChanged, this, &AccessoryBatteryMonitor::read);
    m_timer = m_activity.every(interval, intervalTolerance, [this] { read(); });
    read();
}

void AccessoryBatteryMonitor::stop()
{
    if (!m_running)
        return;
    m_running = false;
    // Makes apply() drop the reading in flight. As a dropped result clears no flags, m_reading is
    // cleared here too, or the next start could never read.
    ++m_generation;
    disconnect(m_notifications);
    m_timer.cancel();
    m_reading = false;
    m_readAgain = false;
    Q_EMIT runningChanged();
}

void AccessoryBatteryMonitor::read()
{
    if (!m_running || m_demo)
        return;
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    const int generation = m_generation;
    m_queue.ask(this, [&sources = m_sources] { return AccessoryBatteryReader::read(sources); },
                [this, generation](std::vector<AccessoryBattery> devices) { apply(std::move(devices), generation); });
}

void AccessoryBatteryMonitor::apply(std::vector<AccessoryBattery> devices, int generation)
{
    // A reading asked in generation 4 that returns after a stop finds 5 and leaves without
    // touching m_reading, which may by now belong to a newer reading.
    if (generation != m_generation)
        return;
    m_reading = false;
    // The devices go out before hasRead, so a listener to hasReadChanged finds the list in place.
    publish(std::move(devices));
    setHasRead(true);
    if (std::exchange(m_readAgain, false))
        read();
}

void AccessoryBatteryMonitor::setDemo(std::optional<std::vector<AccessoryBattery>> demo)
{
    ++m_generation;
    m_reading = false;
    m_demo = std::move(demo);
    if (m_demo) {
        m_devices = *m_demo;
        Q_EMIT devicesChanged();
        m_hasRead = true;
        Q_EMIT hasReadChanged();
        return;
    }
    m_devices.clear();
    Q_EMIT devicesChanged();
    m_hasRead = false;
    Q_EMIT hasReadChanged();
    // Takes effect only while the monitor runs; otherwise the list stays empty until the next
    // start.
    read();
}

void AccessoryBatteryMonitor::publish(std::vector<AccessoryBattery> devices)
{
    if (devices == m_devices)
        return;
    m_devices = std::move(devices);
    Q_EMIT devicesChanged();
}

void AccessoryBatteryMonitor::setHasRead(bool hasRead)
{
    if (m_hasRead == hasRead)
        return;
    m_hasRead = hasRead;
    Q_EMIT hasReadChanged();
}

} // namespace kit
