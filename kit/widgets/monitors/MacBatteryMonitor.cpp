/*
 * Reads the battery on a worker and publishes the result on the monitor's thread when it differs
 * from the last. Demand connects and disconnects the change signals, which lead through refresh()
 * to read(); take() receives the answer and publish() compares it. m_reading and m_readAgain keep
 * one reading under way at a time.
 */
#include "kit/widgets/monitors/MacBatteryMonitor.h"

#include "kit/concurrency/Worker.h"
#include "kit/widgets/monitors/PowerSaverMode.h"
#include "kit/widgets/monitors/PowerSourceEvents.h"

#include <QCoreApplication>

using namespace Qt::StringLiterals;

namespace kit {

MacBatteryMonitor::MacBatteryMonitor(PowerSourceEvents &events, PowerSaverMode &saver, Reader reader, QObject *parent)
    : QObject(parent),
      m_events(events),
      m_saver(saver),
      m_reader(std::move(reader)),
      m_queue(std::make_unique<Worker>(u"app.orlanthe.kit.battery"_s, Worker::finish))
{
    read();
}

MacBatteryMonitor::~MacBatteryMonitor()
{
    // Stopped without a word: whoever listens is told nothing by an object that is going.
    m_running = false;
    disconnect(m_sourceChanges);
    disconnect(m_saverChanges);
}

void MacBatteryMonitor::demand(const QString &key, bool active)
{
    // Only the first demand and the end of the last one matter here; changes in between leave the
    // connections alone.
    switch (m_demands.set(key, active)) {
    case DemandChange::started: start(); break;
    case DemandChange::stopped: stop(); break;
    case DemandChange::changed:
    case DemandChange::none: break;
    }
}

void MacBatteryMonitor::setDemo(std::optional<MacBatteryStatus> demo)
{
    m_demo = std::move(demo);
    // Clearing the demonstration asks for a reading even without demand, so its status is replaced
    // once the answer arrives.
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
    if (m_demo)
        publish(*m_demo);
    else
        read();
}

void MacBatteryMonitor::read()
{
    // Requests during a reading merge into one: three of them set the same flag, and a single
    // further reading follows.
    if (m_reading) {
        m_readAgain = true;
        return;
    }
    m_reading = true;
    // The queue ends before the monitor does, so the answer never finds it gone.
    m_queue->post([this, reader = m_reader] {
        MacBatteryStatus supplies = reader();
        QMetaObject::invokeMethod(this, [this, supplies] { take(supplies); }, Qt::QueuedConnection);
    });
}

void MacBatteryMonitor::take(MacBatteryStatus supplies)
{
    m_reading = false;
    // A demonstration set while the reading was under way is shown instead of it.
    if (!m_demo) {
        // The mode is asked for here, on the monitor's thread, rather than by the reader on the
        // queue.
        supplies.isLowPowerMode = m_saver.isOn();
        publish(supplies);
    }
    // The flag is cleared before the new reading starts, so requests made during that one count
    // afresh.
    if (std::exchange(m_readAgain, false))
        read();
}

void MacBatteryMonitor::publish(const MacBatteryStatus &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void MacBatteryMonitor::waitForReading()
{
    // The empty job waits behind the reader, whose answer is then a posted call that
    // sendPostedEvents() delivers. take() may start another reading, hence the loop.
    while (m_reading) {
        m_queue->postAndWait([] {});
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }
}

} // namespace kit
