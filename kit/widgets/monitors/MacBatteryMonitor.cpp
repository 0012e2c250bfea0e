#include "kit/widgets/monitors/MacBatteryMonitor.h"

#include "kit/widgets/monitors/PowerSaverMode.h"
#include "kit/widgets/monitors/PowerSourceEvents.h"

namespace kit {

MacBatteryMonitor::MacBatteryMonitor(PowerSourceEvents &events, PowerSaverMode &saver, Reader reader, QObject *parent)
    : QObject(parent), m_events(events), m_saver(saver), m_reader(std::move(reader))
{
    m_status = reading();
}

MacBatteryMonitor::~MacBatteryMonitor()
{
    // Stopped without a word: whoever listens is told nothing by an object that is going.
    m_running = false;
    disconnect(m_sourceChanges);
    disconnect(m_saverChanges);
}

MacBatteryStatus MacBatteryMonitor::reading() const
{
    MacBatteryStatus status = m_reader();
    status.isLowPowerMode = m_saver.isOn();
    return status;
}

void MacBatteryMonitor::demand(const QString &key, bool active)
{
    if (active)
        m_demands.insert(key);
    else
        m_demands.erase(key);
    if (m_demands.empty())
        stop();
    else
        start();
}

void MacBatteryMonitor::setDemo(std::optional<MacBatteryStatus> demo)
{
    m_demo = std::move(demo);
    refresh();
}

void MacBatteryMonitor::start()
{
    if (m_running)
        return;
    m_running = true;
    m_sourceChanges = connect(&m_events, &PowerSourceEvents::changed, this, &MacBatteryMonitor::refresh);
    m_saverChanges = connect(&m_saver, &PowerSaverMode::changed, this, &MacBatteryMonitor::refresh);
    Q_EMIT runningChanged();
    refresh();
}

void MacBatteryMonitor::stop()
{
    if (!m_running)
        return;
    m_running = false;
    disconnect(m_sourceChanges);
    disconnect(m_saverChanges);
    Q_EMIT runningChanged();
}

void MacBatteryMonitor::refresh()
{
    MacBatteryStatus status = m_demo ? *m_demo : reading();
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

} // namespace kit
