#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/concurrency/Worker.h"
#include "kit/widgets/monitors/StartupDiskSpace.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

class PellmarActivity;

// Publishes the room on the startup volume while at least one caller wants it: it reads at the
// start and then every five minutes unless the machine is asleep or nobody is there, off the
// main thread, and publishes a changed reading on the main thread. A demonstration value shown
// in place of readings stops the reads. Made by the host; main thread only.
class StartupDiskMonitor final : public QObject {
    Q_OBJECT
public:
    using Reader = std::function<std::optional<StartupDiskSpace>()>;

    static constexpr double interval = 300;
    static constexpr double tolerance = 60;

    // `reader` runs on the monitor's own queue; `activity` must outlive the monitor.
    explicit StartupDiskMonitor(PellmarActivity &activity, Reader reader = &StartupDiskSpace::read, QObject *parent = nullptr);
    ~StartupDiskMonitor() override;

    const std::optional<StartupDiskSpace> &space() const { return m_space; }
    const std::optional<StartupDiskSpace> &demo() const { return m_demo; }
    void setDemo(std::optional<StartupDiskSpace> demo);

    // Adds or removes one caller's demand; keys form a set.
    void demand(const QString &key, bool wanted);
    bool isRunning() const { return m_timer.isActive(); }
    // Whether a read is in flight; at most one is.
    bool isReading() const { return m_reading; }

Q_SIGNALS:
    void spaceChanged();

private:
    void reconsider();
    void refresh();
    void publish(std::optional<StartupDiskSpace> space);

    PellmarActivity &m_activity;
    Reader m_reader;
    std::optional<StartupDiskSpace> m_space;
    std::optional<StartupDiskSpace> m_demo;
    Demand<> m_wanted;
    ScheduledWork m_timer;
    bool m_reading = false;
    // Last, so that a read in flight ends before the reader goes.
    Worker m_reads{QStringLiteral("app.orlanthe.kit.storage.startup"), Worker::finish};
};

} // namespace kit
