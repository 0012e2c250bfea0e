#pragma once

#include "kit/concurrency/Demand.h"
#include "kit/concurrency/ScheduledWork.h"
#include "kit/widgets/stats/SystemStatsRecords.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace kit {

class PellmarActivity;
class Scheduler;
class Worker;
class SystemStatsProbe;

// Reads the machine's figures only while somebody asks, only the parts asked for, and as often
// as the most demanding client asks. Clients register a demand under a key of their own; the
// sampler combines them, reads on its own serial queue through one probe, merges each pass into
// the published snapshot on the main thread and adds history points when a demand keeps
// history. Nothing is read while the activity monitor reports a pause. Made by the host (with
// 60 points and the label "app.orlanthe.stats") and handed to views; main thread only.
class SystemStatsSampler final : public QObject {
    Q_OBJECT
public:
    using Want = SystemStatsDemand;
    using Snapshot = SystemStatsSnapshot;
    // Seconds on a clock that stops while the machine sleeps.
    using Uptime = std::function<double()>;

    static constexpr double firstSampleDelay = 0.12;
    static constexpr double toleranceShare = 0.2;
    // Figures older than this are cleared when their part is asked for again.
    static constexpr double staleAfter = 8;
    // The volume's space changes slowly; it is read no more often than this.
    static constexpr double diskEvery = 15;
    static constexpr const char *queueLabel = "app.orlanthe.stats";

    // `activity` and `scheduler` must outlive the sampler. `root` is where /proc and /sys are
    // read from.
    SystemStatsSampler(qsizetype historyCapacity, const QString &label, PellmarActivity &activity,
                       Scheduler &scheduler, Uptime uptime = &systemUptime, const QString &root = QStringLiteral("/"),
                       QObject *parent = nullptr);
    ~SystemStatsSampler() override;

    const Snapshot &snapshot() const { return m_snapshot; }
    const std::map<QString, Want> &demands() const { return m_demands.wants(); }
    const std::optional<Want> &current() const { return m_current; }
    bool isSampling() const { return m_current.has_value(); }
    int samplesTaken() const { return m_samplesTaken; }
    qsizetype historyCapacity() const { return m_historyCapacity; }
    quint64 generation() const { return m_generation; }
    // The uptime of the last disk reading asked for; minus infinity before it.
    double lastDiskTime() const { return m_lastDiskTime; }
    // The repeating timer while sampling.
    const ScheduledWork &timer() const { return m_timer; }

    // Registers or replaces the key's demand; an equal demand, or no demand under an unknown key,
    // changes nothing; no demand lets the key go.
    void demand(const QString &key, std::optional<Want> want);

    // A fixed snapshot shown instead of live figures; clearing it publishes an empty snapshot.
    const std::optional<Snapshot> &demo() const { return m_demo; }
    void setDemo(const std::optional<Snapshot> &demo);

    // Returns once every pass queued so far has been read; its result still comes through the
    // event loop. For tests and the benchmark.
    void waitForQueue();

    static double systemUptime();

Q_SIGNALS:
    void snapshotChanged();

private:
    struct Found;

    std::optional<Want> combined() const;
    void reconfigure();
    void clearStale(SystemStatsParts added);
    void requestPass(bool recordsHistory);
    void apply(SystemStatsParts parts, const Found &found, bool recordsHistory, double now);
    void publish(const Snapshot &snapshot);

    PellmarActivity &m_activity;
    Scheduler &m_scheduler;
    Uptime m_uptime;
    qsizetype m_historyCapacity;
    Snapshot m_snapshot;
    Demand<Want> m_demands;
    std::optional<Want> m_current;
    std::optional<Snapshot> m_demo;
    int m_samplesTaken = 0;
    std::optional<double> m_lastHistoryTime;
    double m_lastHistoryInterval = 1.0;
    double m_lastDiskTime;
    std::map<qint64, double> m_lastRead;
    quint64 m_generation = 0;
    ScheduledWork m_timer;
    ScheduledWork m_firstSample;
    // The probe is touched only by tasks of the queue, which ends first.
    std::unique_ptr<SystemStatsProbe> m_probe;
    std::unique_ptr<Worker> m_queue;
};

} // namespace kit
