/*
 * Merges the demands of its clients into one, samples the machine on a timer while there is one,
 * and publishes the result as snapshots. A change of demand goes through `reconfigure`, which
 * restarts the timers; each tick posts a pass to the worker queue, where the probe is read, and
 * the figures come back as a queued event to `apply`. The snapshot is changed only outside the
 * queue's tasks. A generation number ties each pass to the demand it was made for, so late results
 * are dropped.
 */
#include "kit/widgets/stats/SystemStatsSampler.h"

#include "kit/concurrency/Scheduler.h"
#include "kit/concurrency/Worker.h"
#include "kit/system/PellmarActivity.h"
#include "kit/widgets/stats/SystemStatsProbe.h"

#include <cmath>
#include <ctime>
#include <limits>

namespace kit {

namespace {

// As the time of a last read it makes the age infinite, so every age test finds the read due.
constexpr double never = -std::numeric_limits<double>::infinity();

} // namespace

// What one pass brought back. Where a member is empty, `apply` leaves the earlier figure in place.
struct SystemStatsSampler::Found {
    std::optional<SystemStatsProbe::CPU> cpu;
    std::optional<SystemStatsProbe::Memory> memory;
    std::optional<SystemStatsProbe::Network> network;
    std::optional<double> gpu;
    std::optional<SystemStatsProbe::Disk> disk;
};

SystemStatsSampler::SystemStatsSampler(qsizetype historyCapacity, const QString &label, PellmarActivity &activity,
                                       Scheduler &scheduler, Uptime uptime, const QString &root, QObject *parent)
    : QObject(parent), m_activity(activity), m_scheduler(scheduler), m_uptime(std::move(uptime)),
      m_historyCapacity(std::max<qsizetype>(historyCapacity, 2)),
      m_snapshot{SystemStatsReading{}, SystemStatsHistory(m_historyCapacity)}, m_lastDiskTime(never),
      m_probe(std::make_unique<SystemStatsProbe>(root)), m_queue(std::make_unique<Worker>(label, Worker::finish))
{
}

SystemStatsSampler::~SystemStatsSampler()
{
    // Both callbacks post to the queue, so they are cancelled before it goes away.
    m_timer.cancel();
    m_firstSample.cancel();
    // Lets passes in flight finish before the probe goes; their results are dropped with this
    // object's posted events.
    m_queue.reset();
}

double SystemStatsSampler::systemUptime()
{
    // The monotonic clock stops while the machine is suspended, so a night asleep is no gap.
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

// Returns once an empty task posted behind the earlier passes has run. Their results may still be
// waiting as events, so the snapshot need not show them yet.
void SystemStatsSampler::waitForQueue()
{
    m_queue->postAndWait([] {});
}

void SystemStatsSampler::demand(const QString &key, std::optional<Want> want)
{
    if (m_demands.set(key, std::move(want)) != DemandChange::none)
        reconfigure();
}

// Joins the demands: the union of the parts, the shortest interval, and history if one of them
// keeps it. CPU every 2 seconds and memory every 0.5 with history become both parts every 0.5 with
// history.
std::optional<SystemStatsSampler::Want> SystemStatsSampler::combined() const
{
    if (!m_demands.active())
        return std::nullopt;
    Want result{SystemStatsParts{}, std::numeric_limits<double>::infinity(), false};
    for (const auto &[key, demand] : m_demands.wants()) {
        result.parts.insert(demand.parts);
        result.interval = std::min(result.interval, demand.interval);
        result.keepsHistory = result.keepsHistory || demand.keepsHistory;
    }
    result.interval = Want::clampedInterval(result.interval);
    return result;
}

void SystemStatsSampler::reconfigure()
{
    const std::optional<Want> next = combined();
    // An equal result leaves the timers and the passes in flight alone, so a demand already
    // covered by the others costs no restart.
    if (next == m_current)
        return;
    const bool starting = !m_current;
    // Worked out before `m_current` is overwritten; on a start every part asked for counts as new.
    const SystemStatsParts added = next ? (starting ? next->parts : next->parts.subtracting(m_current->parts))
                                        : SystemStatsParts{};
    m_current = next;
    m_timer.cancel();
    m_firstSample.cancel();
    // Passes already posted carry the old number and are ignored when they return.
    ++m_generation;

    if (!next) {
        // Queued after any pass in flight, so the probe forgets only once they have read.
        m_queue->post([probe = m_probe.get()] { probe->forgetBaselines(); });
        return;
    }
    if (starting || added.contains(SystemStatsParts::disk()))
        m_lastDiskTime = never;
    clearStale(added);
    // A pass at once publishes what needs no baseline and gives the probe its baselines; the
    // first point follows shortly after.
    requestPass(false);
    m_firstSample = m_scheduler.after(firstSampleDelay, this, [this] { requestPass(true); });
    m_timer = m_activity.every(next->interval, toleranceShare * next->interval, [this] { requestPass(true); });
}

// Blanks CPU and network figures that are newly asked for but were last read too long ago. These
// two need a second sample before they have a new value, and until then the old one would stand as
// if current.
void SystemStatsSampler::clearStale(SystemStatsParts added)
{
    if (m_demo)
        return;
    const double now = m_uptime();
    const auto stale = [&](SystemStatsParts part) {
        if (!added.contains(part))
            return false;
        const auto read = m_lastRead.find(part.rawValue);
        return now - (read == m_lastRead.end() ? never : read->second) >= staleAfter;
    };
    Snapshot next = m_snapshot;
    if (stale(SystemStatsParts::cpu())) {
        next.reading.cpu.reset();
        next.reading.cpuUser.reset();
        next.reading.cpuSystem.reset();
        next.reading.cores.clear();
    }
    if (stale(SystemStatsParts::network())) {
        next.reading.down.reset();
        next.reading.up.reset();
    }
    publish(next);
}

void SystemStatsSampler::requestPass(bool recordsHistory)
{
    // A tick skipped here leaves no point; the next recorded one makes up for it with a gap.
    if (!m_activity.isActive() || !m_current)
        return;
    const double now = m_uptime();
    const SystemStatsParts parts = m_current->parts;
    const bool readsDisk = parts.contains(SystemStatsParts::disk()) && now - m_lastDiskTime >= diskEvery;
    // Marked when requested, not when read, so ticks that come before the pass has run don't ask
    // for the disk again.
    if (readsDisk)
        m_lastDiskTime = now;
    const bool history = recordsHistory && m_current->keepsHistory;
    // The task works on copies taken now, since `m_current` may change while it waits; `this`
    // serves only to deliver the result.
    m_queue->post([this, probe = m_probe.get(), parts, now, readsDisk, history, generation = m_generation] {
        Found found;
        if (parts.contains(SystemStatsParts::cpu()))
            found.cpu = probe->cpu(now);
        if (parts.contains(SystemStatsParts::memory()))
            found.memory = probe->memory();
        if (parts.contains(SystemStatsParts::network()))
            found.network = probe->network(now);
        if (parts.contains(SystemStatsParts::gpu()))
            found.gpu = probe->gpu();
        if (readsDisk)
            found.disk = probe->disk();
        // Delivered through this object's events, which end with it.
        QMetaObject::invokeMethod(
            this,
            [this, parts, found = std::move(found), history, now, generation] {
                if (generation == m_generation)
                    apply(parts, found, history, now);
            },
            Qt::QueuedConnection);
    });
}

void SystemStatsSampler::apply(SystemStatsParts parts, const Found &found, bool recordsHistory, double now)
{
    ++m_samplesTaken;
    if (m_demo)
        return;
    const std::pair<SystemStatsParts, bool> cameBack[] = {{SystemStatsParts::cpu(), found.cpu.has_value()},
                                                          {SystemStatsParts::memory(), found.memory.has_value()},
                                                          {SystemStatsParts::network(), found.network.has_value()},
                                                          {SystemStatsParts::gpu(), found.gpu.has_value()},
                                                          {SystemStatsParts::disk(), found.disk.has_value()}};
    for (const auto &[part, present] : cameBack) {
        if (present)
            m_lastRead.insert_or_assign(part.rawValue, now);
    }

    Snapshot next = m_snapshot;
    SystemStatsReading &reading = next.reading;
    if (found.cpu) {
        reading.cpu = found.cpu->total;
        reading.cpuUser = found.cpu->user;
        reading.cpuSystem = found.cpu->system;
        reading.cores = found.cpu->cores;
    }
    if (found.memory) {
        reading.memoryUsed = found.memory->used;
        reading.memoryTotal = found.memory->total;
        reading.pressure = found.memory->pressure;
        reading.swapUsed = found.memory->swapUsed;
    }
    if (found.network) {
        reading.down = found.network->down;
        reading.up = found.network->up;
    }
    if (found.gpu)
        reading.gpu = found.gpu;
    if (found.disk) {
        reading.diskFree = found.disk->free;
        reading.diskTotal = found.disk->total;
    }

    // Without a CPU figure (no baseline yet) a point would show a dip that never happened.
    if (recordsHistory && m_current && !(parts.contains(SystemStatsParts::cpu()) && !found.cpu)) {
        if (m_lastHistoryTime) {
            // The longer of the two intervals, so a change from 10 seconds to 1 does not turn an
            // ordinary 10-second wait into nine absent points. At a steady 1 second, a point 4.1
            // seconds after the last gives a count of 4: three absent points, then this one.
            const double step = std::max(m_current->interval, m_lastHistoryInterval);
            const double count = std::round((now - *m_lastHistoryTime) / step);
            // A clock that went back, or an absurd pause, must not turn into a loop of gaps.
            if (std::isfinite(count))
                next.history.appendGap(static_cast<qint64>(std::clamp(count, 0.0, 1e9)) - 1);
        }
        next.history.append(reading, parts);
        m_lastHistoryTime = now;
        m_lastHistoryInterval = m_current->interval;
    }
    publish(next);
}

void SystemStatsSampler::publish(const Snapshot &snapshot)
{
    if (snapshot == m_snapshot)
        return;
    m_snapshot = snapshot;
    Q_EMIT snapshotChanged();
}

void SystemStatsSampler::setDemo(const std::optional<Snapshot> &demo)
{
    if (!demo && !m_demo)
        return;
    m_demo = demo;
    if (demo) {
        m_snapshot = *demo;
    } else {
        // Leaving the demo starts from an empty snapshot. With no last point the next one brings
        // no gap, and the disk is due in the next pass that asks for it.
        m_snapshot = Snapshot{SystemStatsReading{}, SystemStatsHistory(m_historyCapacity)};
        m_lastHistoryTime.reset();
        m_lastDiskTime = never;
    }
    Q_EMIT snapshotChanged();
}

} // namespace kit
