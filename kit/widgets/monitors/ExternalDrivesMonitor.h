#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/Worker.h"
#include "kit/widgets/monitors/ExternalDrive.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace kit {

class MountTableWatch;
class Scheduler;

// Publishes the mounted external drives while at least one caller wants them, and ejects them.
// It lists the drives again at the start, whenever the mount table changes or the volume service
// tells of a new label, and after each eject; lists off the main thread; and publishes only the
// newest listing, one that no later listing or stop overtook. The path of a drive being ejected
// is in `ejecting`; one whose eject failed is in `refused` for eight seconds. A demonstration
// list shown in place of readings stops the watching and makes ejects pretend. Made by the
// host; main thread only.
class ExternalDrivesMonitor final : public QObject {
    Q_OBJECT
public:
    static constexpr double refusalSeconds = 8;
    static constexpr double forceCheckSeconds = 6;
    static constexpr double demoEjectSeconds = 0.8;

    // `service` and `scheduler` must outlive the monitor; `space` runs on the monitor's queue.
    ExternalDrivesMonitor(VolumeService &service, Scheduler &scheduler, SpaceReader space = &VolumeSpace::read,
                          QString mountInfo = QStringLiteral("/proc/self/mountinfo"), QObject *parent = nullptr);
    ~ExternalDrivesMonitor() override;

    const std::vector<ExternalDrive> &drives() const { return m_drives; }
    const std::set<QString> &ejecting() const { return m_ejecting; }
    const std::set<QString> &refused() const { return m_refused; }
    const std::optional<std::vector<ExternalDrive>> &demo() const { return m_demo; }
    void setDemo(std::optional<std::vector<ExternalDrive>> demo);

    void demand(const QString &key, bool wanted);
    bool isRunning() const { return m_watch != nullptr; }

    // Unmounts and ejects the drive; the outcome shows in `ejecting`, `refused` and `drives`. A
    // second request while one for the same drive runs is ignored.
    void eject(const ExternalDrive &drive);
    // Unmounts every file system of the drive even when busy, then ejects it. It counts as done
    // when the drive is no longer listed six seconds later.
    void forceEject(const ExternalDrive &drive);
    void markRefused(const ExternalDrive &drive);

Q_SIGNALS:
    void drivesChanged();
    void ejectingChanged();
    void refusedChanged();

private:
    void reconsider();
    void start();
    void stop();
    void refresh();
    void publish(std::vector<ExternalDrive> drives);
    void finishEject(const QString &path, bool succeeded);
    void setEjecting(const QString &path, bool ejecting);
    void setRefused(const QString &path, bool refused);
    std::vector<ExternalDrive> listDrives() const;

    VolumeService &m_service;
    Scheduler &m_scheduler;
    SpaceReader m_space;
    QString m_mountInfo;
    std::vector<ExternalDrive> m_drives;
    std::set<QString> m_ejecting;
    std::set<QString> m_refused;
    std::optional<std::vector<ExternalDrive>> m_demo;
    Demand<> m_wanted;
    std::unique_ptr<MountTableWatch> m_watch;
    QMetaObject::Connection m_labels;
    int m_generation = 0;
    // Last, so that a listing in flight ends before what it reads goes.
    Worker m_reads{QStringLiteral("app.orlanthe.kit.storage.drives"), Worker::finish};
};

} // namespace kit
