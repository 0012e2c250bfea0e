/*
 * Turns numeric levels and byte counts into pressure levels and fractions, and keeps the five
 * series of the history in step. Points and gaps both go through `push`, which bounds the length,
 * and each call treats the series alike, so one index means the same moment in all five. A
 * fraction whose figures are absent stays absent rather than becoming 0.
 */
#include "kit/widgets/stats/SystemStatsRecords.h"

#include <unistd.h>

#include <cmath>

namespace kit {

SystemStatsPressure systemStatsPressure(qint64 level)
{
    if (level >= 4)
        return SystemStatsPressure::critical;
    if (level >= 2)
        return SystemStatsPressure::warning;
    return SystemStatsPressure::normal;
}

quint64 SystemStatsReading::physicalMemory()
{
    static const quint64 bytes = [] {
        const long pages = ::sysconf(_SC_PHYS_PAGES);
        const long pageSize = ::sysconf(_SC_PAGE_SIZE);
        // `sysconf` gives -1 on failure, which ends as 0 here. Both factors are widened first, so
        // a 32-bit `long` can't overflow.
        return pages > 0 && pageSize > 0 ? static_cast<quint64>(pages) * static_cast<quint64>(pageSize) : quint64{0};
    }();
    return bytes;
}

std::optional<double> SystemStatsReading::memoryFraction() const
{
    if (!memoryUsed)
        return std::nullopt;
    return static_cast<double>(*memoryUsed) / static_cast<double>(memoryTotal == 0 ? 1 : memoryTotal);
}

std::optional<double> SystemStatsReading::diskUsedFraction() const
{
    // A total of 0 must not reach the division. With 25 free of 100 the result is 0.75.
    if (!diskFree || !diskTotal || *diskTotal <= 0)
        return std::nullopt;
    return 1.0 - static_cast<double>(*diskFree) / static_cast<double>(*diskTotal);
}

void SystemStatsHistory::push(Series &series, std::optional<double> value) const
{
    series.append(value);
    if (series.size() > m_capacity)
        series.remove(0, series.size() - m_capacity);
}

void SystemStatsHistory::append(const SystemStatsReading &reading, SystemStatsParts parts)
{
    // A part not asked for still gets an absent point; skipping it would shift that series against
    // the others.
    const auto when = [&](SystemStatsParts part, std::optional<double> value) {
        return parts.contains(part) ? value : std::nullopt;
    };
    push(m_cpu, when(SystemStatsParts::cpu(), reading.cpu));
    push(m_memory, when(SystemStatsParts::memory(), reading.memoryFraction()));
    push(m_gpu, when(SystemStatsParts::gpu(), reading.gpu));
    push(m_down, when(SystemStatsParts::network(), reading.down));
    push(m_up, when(SystemStatsParts::network(), reading.up));
}

void SystemStatsHistory::appendGap(qint64 count)
{
    if (count <= 0)
        return;
    // A gap this long would push out every real point, so the series end empty instead of full of
    // absent ones.
    if (count >= m_capacity) {
        for (Series *series : {&m_cpu, &m_memory, &m_gpu, &m_down, &m_up})
            series->clear();
        return;
    }
    for (qint64 i = 0; i < count; ++i) {
        for (Series *series : {&m_cpu, &m_memory, &m_gpu, &m_down, &m_up})
            push(*series, std::nullopt);
    }
}

double SystemStatsDemand::clampedInterval(double interval)
{
    // A NaN takes the shortest interval rather than reaching a timer.
    if (std::isnan(interval))
        return shortestInterval;
    return std::min(std::max(shortestInterval, interval), longestInterval);
}

} // namespace kit
