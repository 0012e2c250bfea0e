/*
 * Keeps a list of external drives current while it is wanted, and runs ejects with their progress
 * and refusal marks. Demand and demonstration changes meet in reconsider(), which starts or stops
 * the watching. Change signals and finished ejects lead to refresh(), which lists on the worker
 * and brings the answer back to publish(). m_generation ties each answer to its request, so an
 * overtaken one is dropped.
 */
#include "kit/widgets/monitors/ExternalDrivesMonitor.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/widgets/monitors/MountTableWatch.h"

#include <QPointer>

#include <algorithm>

namespace kit {

ExternalDrivesMonitor::ExternalDrivesMonitor(VolumeService &service, Scheduler &scheduler, SpaceReader space, QString mountInfo,
                                             QObject *parent)
    : QObject(parent), m_service(service), m_scheduler(scheduler), m_space(std::move(space)), m_mountInfo(std::move(mountInfo))
{
}

ExternalDrivesMonitor::~ExternalDrivesMonitor() = default;

void ExternalDrivesMonitor::demand(const QString &key, bool wanted)
{
    m_wanted.set(key, wanted);
    reconsider();
}

void ExternalDrivesMonitor::setDemo(std::optional<std::vector<ExternalDrive>> demo)
{
    const bool hadDemo = m_demo.has_value();
    m_demo = std::move(demo);
    // Stopping comes first: it moves the generation on, so a listing already under way cannot
    // replace the demonstration.
    if (m_demo) {
        stop();
        publish(*m_demo);
    } else if (hadDemo) {
        // Clears the pretended drives at once; otherwise they would stay until the first real
        // listing, or for good when nobody wants the list.
        publish({});
        reconsider();
    }
}

void ExternalDrivesMonitor::reconsider()
{
    if (m_wanted.active() && !m_demo) {
        if (!isRunning())
            start();
    } else if (isRunning()) {
        stop();
    }
}

void ExternalDrivesMonitor::start()
{
    // From here isRunning() is true. Both signals are connected before the first listing, so a
    // change during it asks for another.
    m_watch = std::make_unique<MountTableWatch>(m_mountInfo);
    connect(m_watch.get(), &MountTableWatch::changed, this, &ExternalDrivesMonitor::refresh);
    m_labels = connect(&m_service, &VolumeService::volumesChanged, this, &ExternalDrivesMonitor::refresh);
    refresh();
}

void ExternalDrivesMonitor::stop()
{
    if (m_watch) {
        m_watch.reset();
        // The service outlives this stop, so its connection has to be cut by hand; the watch's own
        // goes with the watch.
        disconnect(m_labels);
    }
    // Counted even when nothing was running, because finishEject() also lists without any demand
    // and that answer must be dropped too.
    ++m_generation;
}

std::vector<ExternalDrive> ExternalDrivesMonitor::listDrives() const
{
    return externalDrives(m_service.volumes(), m_space);
}

void ExternalDrivesMonitor::refresh()
{
    if (m_demo)
        return;
    // With requests 5 and 6 both queued, the answer to 5 finds m_generation at 6 and is discarded;
    // the answer to 6 is published.
    const int generation = ++m_generation;
    m_reads.ask(this, [this] { return listDrives(); }, [this, generation](std::vector<ExternalDrive> drives) {
        if (generation == m_generation && !m_demo)
            publish(std::move(drives));
    });
}

void ExternalDrivesMonitor::publish(std::vector<ExternalDrive> drives)
{
    if (drives == m_drives)
        return;
    m_drives = std::move(drives);
    Q_EMIT drivesChanged();
}

void ExternalDrivesMonitor::setEjecting(const QString &path, bool ejecting)
{
    // Both branches are true just when the set really changed, so repeating a mark or clearing an
    // absent one emits nothing.
    if ((ejecting ? m_ejecting.insert(path).second : m_ejecting.erase(path) > 0))
        Q_EMIT ejectingChanged();
}

void ExternalDrivesMonitor::setRefused(const QString &path, bool refused)
{
    if ((refused ? m_refused.insert(path).second : m_refused.erase(path) > 0))
        Q_EMIT refusedChanged();
}

void ExternalDrivesMonitor::markRefused(const ExternalDrive &drive)
{
    // Starts no timer, unlike finishEject(), so the mark does not expire by itself.
    setRefused(drive.path, true);
}

void ExternalDrivesMonitor::eject(const ExternalDrive &drive)
{
    const QString path = drive.path;
    if (m_ejecting.contains(path))
        return;
    setEjecting(path, true);
    setRefused(path, false);
    if (m_demo) {
        m_scheduler.after(demoEjectSeconds, this, [this, path] {
            setEjecting(path, false);
            // The demonstration may have ended during the delay; the ejecting mark is then
            // cleared, but no demonstration is set up again.
            if (!m_demo)
                return;
            std::vector<ExternalDrive> kept = *m_demo;
            std::erase_if(kept, [&path](const ExternalDrive &shown) { return shown.path == path; });
            setDemo(std::move(kept));
        }).detach();
        return;
    }
    // The service may answer after the monitor has gone, since it outlives it; the guarded pointer
    // turns that answer into nothing.
    m_service.eject(path, VolumeService::Eject::normal, [monitor = QPointer(this), path](bool ejected) {
        if (monitor)
            monitor->finishEject(path, ejected);
    });
}

void ExternalDrivesMonitor::forceEject(const ExternalDrive &drive)
{
    const QString path = drive.path;
    if (m_ejecting.contains(path))
        return;
    setRefused(path, false);
    // Handed over before the path is marked as ejecting, or eject() would take it for a second
    // request and return.
    if (m_demo) {
        eject(drive);
        return;
    }
    setEjecting(path, true);
    // The service's answer is not waited for: a forced eject counts as done when the drive is
    // gone a few seconds later, whatever the service said.
    m_service.eject(path, VolumeService::Eject::force, [](bool) {});
    m_scheduler.after(forceCheckSeconds, this, [this, path] {
        if (!m_ejecting.contains(path))
            return;
        // Listed afresh: the published list is stale when nobody watches.
        m_reads.ask(this, [this] { return listDrives(); }, [this, path](const std::vector<ExternalDrive> &drives) {
            if (!m_ejecting.contains(path))
                return;
            // A drive still listed after the six seconds counts as refused, so its mark shows from
            // about second 6 to second 14 after the request.
            const bool gone = std::none_of(drives.begin(), drives.end(), [&path](const ExternalDrive &listed) { return listed.path == path; });
            finishEject(path, gone);
        });
    }).detach();
}

void ExternalDrivesMonitor::finishEject(const QString &path, bool succeeded)
{
    setEjecting(path, false);
    // Asked for after failures too, and whether or not anyone demands the list, so that the drives
    // shown match what is mounted now.
    refresh();
    if (succeeded)
        return;
    setRefused(path, true);
    m_scheduler.after(refusalSeconds, this, [this, path] { setRefused(path, false); }).detach();
}

} // namespace kit
