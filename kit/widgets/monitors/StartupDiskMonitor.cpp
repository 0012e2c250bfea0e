/*
 * Reads the startup disk's space on a timer while some key demands it, and signals when the value
 * changes. A demonstration value replaces the readings and cancels the timer.
 */
#include "kit/widgets/monitors/StartupDiskMonitor.h"

#include "kit/system/PellmarActivity.h"

namespace kit {

StartupDiskMonitor::StartupDiskMonitor(PellmarActivity &activity, Reader reader, QObject *parent)
    : QObject(parent), m_activity(activity), m_reader(std::move(reader))
{
}

StartupDiskMonitor::~StartupDiskMonitor() = default;

void StartupDiskMonitor::demand(const QString &key, bool wanted)
{
    m_wanted.set(key, wanted);
    reconsider();
}

void StartupDiskMonitor::setDemo(std::optional<StartupDiskSpace> demo)
{
    const bool hadDemo = m_demo.has_value();
    m_demo = std::move(demo);
    if (m_demo) {
        m_timer.cancel();
        publish(m_demo);
    } else if (hadDemo) {
        publish(std::nullopt);
        reconsider();
    }
}

void StartupDiskMonitor::reconsider()
{
    if (!m_wanted.active() || m_demo) {
        m_timer.cancel();
        return;
    }
    // A running timer is kept, so another demand neither shifts its rhythm nor triggers an extra
    // read.
    if (m_timer.isActive())
        return;
    m_timer = m_activity.every(interval, tolerance, [this] { refresh(); });
    refresh();
}

void StartupDiskMonitor::refresh()
{
    // One read runs at a time; a tick during a slow read is skipped. A read under way when demand
    // ends is still published.
    if (m_demo || m_reading)
        return;
    m_reading = true;
    m_reads.ask(this, m_reader, [this](std::optional<StartupDiskSpace> space) {
        m_reading = false;
        // A demonstration value set meanwhile wins, and a failed read keeps the last value.
        if (m_demo || !space)
            return;
        publish(std::move(space));
    });
}

void StartupDiskMonitor::publish(std::optional<StartupDiskSpace> space)
{
    // Equal values send no signal.
    if (space == m_space)
        return;
    m_space = std::move(space);
    Q_EMIT spaceChanged();
}

} // namespace kit
