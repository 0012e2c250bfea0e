/*
 * Turns the kernel's running per-disk sector counts into read and write rates, and keeps a bounded
 * series of such rates for drawing. A sample reads the counts, swaps them into the probe as the
 * new baseline and compares them with the old one disk by disk. Two calls are therefore needed
 * before a rate appears, and again after a reset. The history holds reads and writes in two lists
 * that grow and shrink together, so the same index means the same moment in both.
 */
#include "kit/widgets/stats/DiskActivity.h"

#include "kit/process/ProcFile.h"
#include "kit/widgets/stats/ProcNumbers.h"

#include <QFile>
#include <QFileInfo>

#include <charconv>
#include <cmath>
#include <limits>

#include <sys/stat.h>

namespace kit {

namespace {

constexpr double longestInterval = 8.0;
constexpr double shortestInterval = 0.05;
constexpr quint64 sectorBytes = 512;
// The largest count that can be multiplied by 512 without wrapping 64 bits, which is 2^55 - 1.
constexpr quint64 largestSectors = std::numeric_limits<quint64>::max() / sectorBytes;

// Devices that are no disk of their own: their bytes are counted on the disks beneath them, or
// never reach a disk at all.
bool isStackedOrVirtual(QByteArrayView name)
{
    // Matched as prefixes, so "dm-0" and "md127" are caught. "zram" needs its own entry because
    // "zram0" does not start with "ram".
    for (const char *prefix : {"loop", "ram", "zram", "dm-", "md"}) {
        if (name.startsWith(prefix))
            return true;
    }
    return false;
}

void trimmed(DiskActivityHistory::Series &series, qint64 capacity)
{
    // The oldest values sit at the front, so the surplus is cut there.
    if (series.size() > capacity)
        series.remove(0, series.size() - capacity);
}

} // namespace

namespace DiskActivityRates {

std::optional<DiskActivityRatePair> rates(const DiskActivityReading &from, const DiskActivityReading &to, double seconds)
{
    // Written as a negation so that a NaN interval is refused too, as are zero and negative ones.
    if (!(seconds > shortestInterval))
        return std::nullopt;
    quint64 read = 0;
    quint64 written = 0;
    for (const auto &[id, counts] : to) {
        const auto before = from.find(id);
        if (before == from.end())
            continue;
        // The subtraction below is unsigned: a counter that went from 100 to 90 would add nearly
        // 2^64 bytes.
        if (counts.read < before->second.read || counts.written < before->second.written)
            continue;
        read += counts.read - before->second.read;
        written += counts.written - before->second.written;
    }
    // With no disk in common this is a pair of zeros, not an absent result. A disk going from
    // 1,000,000 to 3,000,000 bytes read in 2 s gives 1,000,000 bytes per second.
    return DiskActivityRatePair{static_cast<double>(read) / seconds, static_cast<double>(written) / seconds};
}

bool isBusy(double read, double write)
{
    return read + write >= 500'000;
}

} // namespace DiskActivityRates

DiskActivityProbe::DiskActivityProbe(QString root) : m_root(QFile::encodeName(root))
{
    // The root "/" becomes empty, so that appending "/proc/diskstats" gives a plain absolute path.
    while (m_root.endsWith('/'))
        m_root.chop(1);
}

DiskActivityReading DiskActivityProbe::readCounts() const
{
    DiskActivityReading result;
    const QByteArray bytes = readProcFile(m_root + "/proc/diskstats", 4 * 1024 * 1024);
    for (const QByteArray &line : bytes.split('\n')) {
        QList<QByteArray> fields = line.simplified().split(' ');
        // major minor name, then reads merged sectors time, writes merged sectors time, …
        if (fields.size() < 10)
            continue;
        const QByteArray &name = fields[2];
        // The name becomes part of a path below, hence the refusal of "..".
        if (isStackedOrVirtual(name) || name.contains("..") || name.isEmpty())
            continue;
        // A partition has no folder of its own in /sys/block; "/" in a name stands as "!" there.
        QByteArray folder = name;
        folder.replace('/', '!');
        struct stat info{};
        const QByteArray blockFolder = m_root + "/sys/block/" + folder;
        if (::stat(blockFolder.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
            continue;
        // Counting from 0, field 5 holds the sectors read and field 9 the sectors written.
        const auto major = procNumber<quint64>(fields[0]);
        const auto minor = procNumber<quint64>(fields[1]);
        const auto read = procNumber<quint64>(fields[5]);
        const auto written = procNumber<quint64>(fields[9]);
        if (!major || !minor || !read || !written || *major > 0xffffffffu || *minor > 0xffffffffu)
            continue;
        // Sectors whose bytes do not fit 64 bits are no real count; such a disk is left out.
        if (*read > largestSectors || *written > largestSectors)
            continue;
        // Both numbers fit 32 bits by the check above, so keys cannot collide: major 8, minor 16
        // gives 8 * 2^32 + 16.
        result.insert_or_assign(*major << 32 | *minor, DiskActivityCounts{*read * sectorBytes, *written * sectorBytes});
    }
    return result;
}

std::optional<DiskActivityRatePair> DiskActivityProbe::sample(double now)
{
    DiskActivityReading counts = readCounts();
    const double elapsed = now - m_previousTime;
    // The baseline moves before any check, so a sample that yields nothing still serves the next
    // one.
    const DiskActivityReading old = std::exchange(m_previous, std::move(counts));
    m_previousTime = now;
    // An interval that is too long or NaN stops here; one that is too short or negative is turned
    // down by rates().
    if (old.empty() || !(elapsed < longestInterval))
        return std::nullopt;
    return DiskActivityRates::rates(old, m_previous, elapsed);
}

void DiskActivityProbe::reset()
{
    // The empty reading is what marks a missing baseline; the time alone would not.
    m_previous.clear();
    m_previousTime = 0;
}

void DiskActivityHistory::append(std::optional<double> read, std::optional<double> write)
{
    m_read.append(read);
    m_write.append(write);
    trimmed(m_read, m_capacity);
    trimmed(m_write, m_capacity);
}

void DiskActivityHistory::appendGaps(qint64 count)
{
    if (count <= 0)
        return;
    // That many gaps would push out every real value, so both lists are emptied instead of being
    // filled with absent ones.
    if (count >= m_capacity) {
        m_read.clear();
        m_write.clear();
        return;
    }
    for (qint64 i = 0; i < count; ++i)
        append(std::nullopt, std::nullopt);
}

namespace DiskActivityScale {

double top(const QList<QList<std::optional<double>>> &lists)
{
    double top = minimum;
    for (const auto &list : lists) {
        for (const std::optional<double> &value : list) {
            // Infinities and NaN are passed over, since one infinite value would flatten the whole
            // graph.
            if (value && std::isfinite(*value))
                top = std::max(top, *value);
        }
    }
    return top;
}

} // namespace DiskActivityScale

} // namespace kit
