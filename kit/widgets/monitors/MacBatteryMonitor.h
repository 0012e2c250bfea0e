#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/widgets/monitors/MacBatteryStatus.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace kit {

class PowerSaverMode;
class PowerSourceEvents;
class Worker;

// Publishes the battery's status. It reads once when made; while at least one caller demands
// it, it reads again at every power-source change and every switch of the power-saving mode,
// and publishes a changed status. Readings are taken on a queue of the monitor's own, since the
// drivers' files can be slow to answer, and published when they arrive; until the first one
// arrives the status is the empty one. A demonstration status is shown in place of readings
// while it is set. Made by the host; main thread only.
class MacBatteryMonitor final : public QObject {
    Q_OBJECT
public:
    using Reader = std::function<MacBatteryStatus()>;

    // `events` and `saver` must outlive the monitor; `reader` reads the supplies, on the
    // monitor's queue, and the monitor adds the power-saving mode to what it answers.
    MacBatteryMonitor(PowerSourceEvents &events, PowerSaverMode &saver, Reader reader = [] { return MacBatteryStatus::read(); },
                      QObject *parent = nullptr);
    // Stops first, so that no change reaches a monitor that is going.
    ~MacBatteryMonitor() override;

    const MacBatteryStatus &status() const { return m_status; }
    bool isRunning() const { return m_running; }
    const std::optional<MacBatteryStatus> &demo() const { return m_demo; }
    void setDemo(std::optional<MacBatteryStatus> demo);

    void demand(const QString &key, bool active);
    // Publishes the demonstration status at once, or asks for a reading; a request while one is
    // under way is answered by another reading after it.
    void refresh();
    // For tests: returns once the readings asked for so far have been taken and published.
    void waitForReading();

Q_SIGNALS:
    void statusChanged();
    void runningChanged();

private:
    void start();
    void stop();
    void read();
    void take(MacBatteryStatus supplies);
    void publish(const MacBatteryStatus &status);

    PowerSourceEvents &m_events;
    PowerSaverMode &m_saver;
    Reader m_reader;
    MacBatteryStatus m_status;
    bool m_running = false;
    std::optional<MacBatteryStatus> m_demo;
    Demand<> m_demands;
    QMetaObject::Connection m_sourceChanges;
    QMetaObject::Connection m_saverChanges;
    bool m_reading = false;
    bool m_readAgain = false;
    // Last, so its thread has ended before anything a reading reports to goes.
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
