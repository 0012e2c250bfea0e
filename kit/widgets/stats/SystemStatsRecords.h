#pragma once

#include "kit/foundation/EnumNames.h"

#include <QList>
#include <QtGlobal>

#include <algorithm>
#include <optional>

namespace kit {

// The kernel's memory-pressure level; stored and compared by its case name.
enum class SystemStatsPressure { normal, warning, critical };

// The level for a numeric memory-pressure scale on which 2 and 3 are a warning and
// 4 and above critical.
SystemStatsPressure systemStatsPressure(qint64 level);

template <>
struct EnumNames<SystemStatsPressure> {
    static constexpr std::array<std::string_view, 3> names{"normal", "warning", "critical"};
};

// The kind of one logical CPU of a hybrid processor.
enum class SystemStatsCoreKind { efficiency, performance, unknown };

// What a demand asks the sampler to read, as bits.
struct SystemStatsParts {
    static constexpr qint64 cpuBit = 1;
    static constexpr qint64 memoryBit = 2;
    static constexpr qint64 networkBit = 4;
    static constexpr qint64 gpuBit = 8;
    static constexpr qint64 diskBit = 16;

    qint64 rawValue = 0;

    static constexpr SystemStatsParts cpu() { return {cpuBit}; }
    static constexpr SystemStatsParts memory() { return {memoryBit}; }
    static constexpr SystemStatsParts network() { return {networkBit}; }
    static constexpr SystemStatsParts gpu() { return {gpuBit}; }
    static constexpr SystemStatsParts disk() { return {diskBit}; }
    static constexpr SystemStatsParts all() { return {31}; }

    constexpr bool isEmpty() const { return rawValue == 0; }
    constexpr bool contains(SystemStatsParts other) const { return (rawValue & other.rawValue) == other.rawValue; }
    constexpr bool isDisjoint(SystemStatsParts other) const { return (rawValue & other.rawValue) == 0; }
    constexpr SystemStatsParts subtracting(SystemStatsParts other) const { return {rawValue & ~other.rawValue}; }
    // Whether any bit was new.
    constexpr bool insert(SystemStatsParts other)
    {
        const bool added = !contains(other);
        rawValue |= other.rawValue;
        return added;
    }
    // The bits that were present, or nothing when none were.
    constexpr std::optional<SystemStatsParts> remove(SystemStatsParts other)
    {
        const SystemStatsParts present{rawValue & other.rawValue};
        rawValue &= ~other.rawValue;
        return present.isEmpty() ? std::nullopt : std::optional(present);
    }

    friend constexpr SystemStatsParts operator|(SystemStatsParts a, SystemStatsParts b) { return {a.rawValue | b.rawValue}; }
    friend constexpr SystemStatsParts operator&(SystemStatsParts a, SystemStatsParts b) { return {a.rawValue & b.rawValue}; }
    friend constexpr SystemStatsParts operator^(SystemStatsParts a, SystemStatsParts b) { return {a.rawValue ^ b.rawValue}; }
    friend constexpr bool operator==(SystemStatsParts, SystemStatsParts) = default;
};

// One merged reading of the machine's load. Absent values were not asked for or not available.
struct SystemStatsReading {
    std::optional<double> cpu;
    std::optional<double> cpuUser;
    std::optional<double> cpuSystem;
    QList<double> cores;
    std::optional<quint64> memoryUsed;
    quint64 memoryTotal = physicalMemory();
    SystemStatsPressure pressure = SystemStatsPressure::normal;
    quint64 swapUsed = 0;
    std::optional<double> down;
    std::optional<double> up;
    std::optional<double> gpu;
    std::optional<qint64> diskFree;
    std::optional<qint64> diskTotal;

    // The machine's physical memory in bytes, read once.
    static quint64 physicalMemory();

    // Used over total, a total of 0 taken as 1.
    std::optional<double> memoryFraction() const;
    std::optional<double> diskUsedFraction() const;

    friend bool operator==(const SystemStatsReading &, const SystemStatsReading &) = default;
};

// The recent points of five series, oldest first, each at most `capacity` long. An absent point
// was not asked for or not available.
class SystemStatsHistory {
public:
    static constexpr qsizetype defaultCapacity = 60;
    using Series = QList<std::optional<double>>;

    explicit SystemStatsHistory(qsizetype capacity = defaultCapacity) : m_capacity(std::max<qsizetype>(capacity, 2)) {}

    qsizetype capacity() const { return m_capacity; }
    const Series &cpu() const { return m_cpu; }
    const Series &memory() const { return m_memory; }
    const Series &gpu() const { return m_gpu; }
    const Series &down() const { return m_down; }
    const Series &up() const { return m_up; }

    // One point from the reading: each series takes its value when its part is asked for.
    void append(const SystemStatsReading &reading, SystemStatsParts parts);
    // A run of absent points; one as long as the capacity empties every series.
    void appendGap(qint64 count);

    friend bool operator==(const SystemStatsHistory &, const SystemStatsHistory &) = default;

private:
    void push(Series &series, std::optional<double> value) const;

    qsizetype m_capacity;
    Series m_cpu;
    Series m_memory;
    Series m_gpu;
    Series m_down;
    Series m_up;
};

// What one client asks of the sampler: the parts, how often (0.5 to 60 seconds when made), and
// whether points go into the history.
struct SystemStatsDemand {
    static constexpr double shortestInterval = 0.5;
    static constexpr double longestInterval = 60;

    SystemStatsParts parts;
    double interval = 1;
    bool keepsHistory = false;

    static double clampedInterval(double interval);
    static SystemStatsDemand make(SystemStatsParts parts, double interval, bool keepsHistory)
    {
        return {parts, clampedInterval(interval), keepsHistory};
    }

    friend bool operator==(const SystemStatsDemand &, const SystemStatsDemand &) = default;
};

// What the sampler publishes.
struct SystemStatsSnapshot {
    SystemStatsReading reading;
    SystemStatsHistory history;

    friend bool operator==(const SystemStatsSnapshot &, const SystemStatsSnapshot &) = default;
};

} // namespace kit
