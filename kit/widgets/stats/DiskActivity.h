#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <map>
#include <optional>
#include <utility>

namespace kit {

// Bytes one disk has read and written since it started.
struct DiskActivityCounts {
    quint64 read = 0;
    quint64 written = 0;

    friend bool operator==(const DiskActivityCounts &, const DiskActivityCounts &) = default;
};

// Counts per disk, keyed by its device number (major << 32 | minor).
using DiskActivityReading = std::map<quint64, DiskActivityCounts>;
// Read and write rates in bytes per second.
using DiskActivityRatePair = std::pair<double, double>;

namespace DiskActivityRates {

// The rates between two readings `seconds` apart; nothing for 0.05 s or less. A disk counts only
// when it is in both and neither of its counters went back.
std::optional<DiskActivityRatePair> rates(const DiskActivityReading &from, const DiskActivityReading &to, double seconds);
// Whether the disks together move half a megabyte a second or more.
bool isBusy(double read, double write);

} // namespace DiskActivityRates

// Turns two successive readings of /proc/diskstats under a root folder into rates. Only whole
// disks listed in /sys/block are counted, without loop, RAM, zram, device-mapper and software
// RAID devices, whose bytes the disks beneath them count already. One owner, one thread.
class DiskActivityProbe final {
public:
    explicit DiskActivityProbe(QString root = QStringLiteral("/"));

    DiskActivityReading readCounts() const;
    // Rates since the last sample, or nothing on the first sample and when that lies 8 s or more
    // back. The reading is kept as the base of the next sample either way.
    std::optional<DiskActivityRatePair> sample(double now);
    void reset();

private:
    QByteArray m_root;
    DiskActivityReading m_previous;
    double m_previousTime = 0;
};

// Recent read and write rates for a graph, oldest first; an absent element is a missed sample.
class DiskActivityHistory {
public:
    using Series = QList<std::optional<double>>;

    explicit DiskActivityHistory(qint64 capacity) : m_capacity(capacity >= 3 ? capacity : 2) {}

    qint64 capacity() const { return m_capacity; }
    const Series &read() const { return m_read; }
    const Series &write() const { return m_write; }

    void append(std::optional<double> read, std::optional<double> write);
    // Missed samples; as many as the capacity empty the graph.
    void appendGaps(qint64 count);

    friend bool operator==(const DiskActivityHistory &, const DiskActivityHistory &) = default;

private:
    qint64 m_capacity;
    Series m_read;
    Series m_write;
};

namespace DiskActivityScale {

// The smallest top value of a graph, in bytes per second.
inline constexpr double minimum = 1'000'000;
// The graph's top value: the largest finite rate, at least `minimum`.
double top(const QList<QList<std::optional<double>>> &lists);

} // namespace DiskActivityScale

} // namespace kit
