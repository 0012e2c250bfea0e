/*
 * Reads processor, memory, network, GPU and disk figures under a root folder, and sorts the
 * processor's cores into fast and economical ones. The processor and network figures come from
 * running counters, so each keeps its last reading and time in the probe and needs two calls to
 * give a result. Memory, GPU and disk figures are complete after a single call. Text is cut into
 * views over the file's bytes and then parsed strictly, so a malformed number is dropped or fails
 * its reading. Facts about the machine itself are worked out once and kept for the life of the
 * process.
 */
#include "kit/widgets/stats/SystemStatsProbe.h"

#include "kit/process/ProcFile.h"
#include "kit/widgets/stats/ProcNumbers.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

#include <sys/statvfs.h>

namespace kit {

namespace {
namespace procText {

// Whole files of /proc and /sys are small; a larger one is not what it claims to be.
constexpr qsizetype fileLimit = 4 * 1024 * 1024;
// A CPU id beyond this is bad input, not a processor.
constexpr qsizetype largestCpuId = 65535;

// The fields of a line split at runs of spaces and tabs.
QList<QByteArrayView> fields(QByteArrayView line)
{
    // The views point into the caller's bytes, which must outlive the result.
    QList<QByteArrayView> result;
    qsizetype start = -1;
    // Runs one step past the end, where the end counts as a space, so that a field reaching the
    // end of the line is closed too.
    for (qsizetype i = 0; i <= line.size(); ++i) {
        const bool space = i == line.size() || line[i] == ' ' || line[i] == '\t';
        if (space && start >= 0) {
            result.append(line.sliced(start, i - start));
            start = -1;
        } else if (!space && start < 0) {
            start = i;
        }
    }
    return result;
}

QList<QByteArrayView> lines(const QByteArray &bytes)
{
    // Also views, so callers keep the bytes in a named variable while they use the lines. A final
    // newline adds no empty line, but empty lines in between are kept.
    QList<QByteArrayView> result;
    qsizetype start = 0;
    while (start < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        result.append(QByteArrayView(bytes).sliced(start, end - start));
        start = end + 1;
    }
    return result;
}

// Counters that went back by a little are a kernel's correction, not a wrap past 2^64: they
// count as no change instead of nearly 2^64 ticks.
quint64 delta(quint64 now, quint64 before)
{
    // Unsigned subtraction wraps: 90 after 100 gives 2^64 - 10, which lies in the upper half and
    // is returned as 0.
    const quint64 difference = now - before;
    return difference > std::numeric_limits<quint64>::max() / 2 ? 0 : difference;
}

// "0-3,8,10-11" as the ids it names; nothing when it is not such a list.
std::optional<QList<qsizetype>> cpuList(QByteArrayView text)
{
    QList<qsizetype> ids;
    // Kept in a variable because the loop's views point into its elements.
    const QList<QByteArray> ranges = text.trimmed().toByteArray().split(',');
    for (QByteArrayView range : ranges) {
        const qsizetype dash = range.indexOf('-');
        const auto first = procNumber<quint64>(dash < 0 ? range : range.first(dash));
        const auto last = dash < 0 ? first : procNumber<quint64>(range.sliced(dash + 1));
        // One bad part rejects the whole list, and so does an empty text. The upper bound also
        // limits how many ids the loop below can add.
        if (!first || !last || *first > *last || *last > quint64(largestCpuId))
            return std::nullopt;
        for (quint64 id = *first; id <= *last; ++id)
            ids.append(static_cast<qsizetype>(id));
    }
    return ids;
}

qint64 toSigned(unsigned long long value)
{
    // Values beyond the signed range are held at its maximum; a plain cast would make them
    // negative.
    return static_cast<qint64>(std::min<unsigned long long>(value, std::numeric_limits<qint64>::max()));
}

} // namespace procText
} // namespace


SystemStatsProbe::SystemStatsProbe(QString root) : m_root(QFile::encodeName(root))
{
    // The root "/" becomes empty, which path() turns back into an absolute path by adding the
    // slash. disk() has to handle the empty root itself.
    while (m_root.endsWith('/'))
        m_root.chop(1);
}

QByteArray SystemStatsProbe::path(const char *relative) const
{
    return m_root + '/' + relative;
}

void SystemStatsProbe::forgetBaselines()
{
    // An empty baseline makes the next cpu() and network() calls give nothing and start afresh.
    m_previousTicks.clear();
    m_previousNetwork.clear();
    releaseAccelerators();
}

std::optional<QList<SystemStatsProbe::Ticks>> SystemStatsProbe::readTicks() const
{
    const QByteArray bytes = readProcFile(path("proc/stat"), procText::fileLimit);
    QList<Ticks> result;
    for (QByteArrayView line : procText::lines(bytes)) {
        // The per-processor lines, "cpu0 …"; the first line, "cpu …", is the sum of them.
        if (!line.startsWith("cpu") || line.size() < 4 || line[3] < '0' || line[3] > '9')
            continue;
        const QList<QByteArrayView> parts = procText::fields(line);
        // user nice system idle, then iowait irq softirq steal where the kernel gives them.
        if (parts.size() < 5)
            return std::nullopt;
        std::array<quint64, 8> values{};
        // At most eight values are taken and those the line lacks stay 0. The guest columns after
        // them are left out because the kernel already counts that time under user and nice.
        for (qsizetype i = 1; i < std::min<qsizetype>(parts.size(), 9); ++i) {
            const auto value = procNumber<quint64>(parts[i]);
            if (!value)
                return std::nullopt;
            values[static_cast<std::size_t>(i - 1)] = *value;
        }
        // Reduced to user, system and idle, with waiting for I/O counted as idle. "cpu0 10 5 20
        // 100 3 1 2 0" becomes 15, 23 and 103.
        result.append(Ticks{values[0] + values[1], values[2] + values[5] + values[6] + values[7], values[3] + values[4]});
    }
    if (result.isEmpty())
        return std::nullopt;
    return result;
}

std::optional<SystemStatsProbe::CPU> SystemStatsProbe::cpu(double now)
{
    auto ticks = readTicks();
    if (!ticks)
        return std::nullopt;
    // The new ticks replace the baseline before the checks, so a call that gives nothing still
    // prepares the next one. A failed read above leaves the old baseline in place.
    const QList<Ticks> previous = std::exchange(m_previousTicks, std::move(*ticks));
    const double elapsed = now - std::exchange(m_previousTicksTime, now);
    // Cores are compared by position, so a changed number of them makes the two readings
    // incomparable. This also covers the first call, when the previous list is empty. A NaN
    // interval fails the negated test as well.
    if (!(elapsed < longestBase) || previous.size() != m_previousTicks.size())
        return std::nullopt;

    CPU result;
    result.cores.reserve(m_previousTicks.size());
    quint64 allUser = 0;
    quint64 allSystem = 0;
    quint64 all = 0;
    for (qsizetype i = 0; i < m_previousTicks.size(); ++i) {
        const Ticks &was = previous[i];
        const Ticks &is = m_previousTicks[i];
        // The elapsed time is not needed from here on, since shares of ticks are taken: 30 user,
        // 10 system and 60 idle ticks make a load of 0.4.
        const quint64 user = procText::delta(is[0], was[0]);
        const quint64 system = procText::delta(is[1], was[1]);
        const quint64 idle = procText::delta(is[2], was[2]);
        // Each term is below 2^63, so the sums stay exact enough in doubles and never wrap
        // for any real interval.
        const double busy = static_cast<double>(user) + static_cast<double>(system);
        const double total = busy + static_cast<double>(idle);
        // A core without a single new tick is shown as idle, which avoids dividing zero by zero.
        result.cores.append(total > 0 ? busy / total : 0.0);
        allUser += user;
        allSystem += system;
        all += user + system + idle;
    }
    // No core has moved on, as when two calls come within the same tick, so there is no share to
    // give.
    if (all == 0)
        return std::nullopt;
    // Weighted by ticks over all cores, not averaged from the cores' own loads.
    result.user = static_cast<double>(allUser) / static_cast<double>(all);
    result.system = static_cast<double>(allSystem) / static_cast<double>(all);
    // The two shares are rounded separately, so their sum may come out a hair above 1.
    result.total = std::min(1.0, result.user + result.system);
    return result;
}

std::optional<SystemStatsProbe::Memory> SystemStatsProbe::memory() const
{
    std::optional<quint64> total;
    std::optional<quint64> available;
    std::optional<quint64> swapTotal;
    std::optional<quint64> swapFree;
    const QByteArray meminfo = readProcFile(path("proc/meminfo"), procText::fileLimit);
    for (QByteArrayView line : procText::lines(meminfo)) {
        const QList<QByteArrayView> parts = procText::fields(line);
        if (parts.size() < 2)
            continue;
        const auto kibibytes = procNumber<quint64>(parts[1]);
        // Kibibytes beyond 2^54 would wrap as bytes; such a figure is not a real one.
        const auto bytes = kibibytes && *kibibytes < (quint64(1) << 54) ? std::optional(*kibibytes * 1024) : std::nullopt;
        if (parts[0] == "MemTotal:")
            total = bytes;
        else if (parts[0] == "MemAvailable:")
            available = bytes;
        else if (parts[0] == "SwapTotal:")
            swapTotal = bytes;
        else if (parts[0] == "SwapFree:")
            swapFree = bytes;
    }
    // Total and available memory are essential; the swap figures are not, and without both of them
    // swapUsed keeps its default.
    if (!total || !available || *total == 0)
        return std::nullopt;

    Memory result;
    result.total = *total;
    // The minimum keeps the unsigned subtraction from wrapping if more is reported available than
    // there is in total.
    result.used = *total - std::min(*available, *total);
    if (swapTotal && swapFree)
        result.swapUsed = *swapTotal - std::min(*swapFree, *swapTotal);

    // Pressure stall information: time all tasks (full) or some (some) waited on memory.
    const QByteArray pressure = readProcFile(path("proc/pressure/memory"), 4096);
    // Each line starts with "some" or "full", followed by the ten-second average as a percentage.
    // Without the file there are no lines and the pressure keeps its default.
    for (QByteArrayView line : procText::lines(pressure)) {
        const QList<QByteArrayView> parts = procText::fields(line);
        if (parts.size() < 2 || !parts[1].startsWith("avg10="))
            continue;
        const double average = procNumber<double>(parts[1].sliced(6)).value_or(0);
        // The result does not depend on the order of the lines: critical overwrites a warning,
        // while a warning is set only over normal. "some" at 12 with "full" at 2 is a warning;
        // "full" at 5 is critical whatever "some" says.
        if (parts[0] == "full" && average >= 5)
            result.pressure = SystemStatsPressure::critical;
        else if (parts[0] == "some" && average >= 10 && result.pressure == SystemStatsPressure::normal)
            result.pressure = SystemStatsPressure::warning;
    }
    return result;
}

bool SystemStatsProbe::isCountedInterface(const QByteArray &name) const
{
    // Lets through names such as "enp3s0", "eth0" and "wlan0", and not "lo" or "docker0". The name
    // becomes a folder below, so it must not contain a slash.
    if (!(name.startsWith("en") || name.startsWith("eth") || name.startsWith("wl")) || name.contains('/'))
        return false;
    // Up, neither loopback nor point-to-point, and running. The "flags" file shows only the
    // flags set on the device, and running is never one of them: the kernel works it out from
    // the operational state when asked, as running while that is "up" or, for drivers that do
    // not track their link, "unknown". So running is read from "operstate" the same way.
    constexpr quint64 up = 0x1, loopback = 0x8, pointToPoint = 0x10;
    const QByteArray folder = m_root + "/sys/class/net/" + name;
    const QByteArray state = readProcFile(folder + "/operstate", 64).trimmed();
    if (state != "up" && state != "unknown")
        return false;
    const QByteArray text = readProcFile(folder + "/flags", 64);
    QByteArrayView flags = QByteArrayView(text).trimmed();
    // std::from_chars takes no "0x" prefix, even in base 16.
    if (flags.startsWith("0x"))
        flags = flags.sliced(2);
    quint64 value = 0;
    const auto [rest, error] = std::from_chars(flags.data(), flags.data() + flags.size(), value, 16);
    // The whole text must be a number; trailing characters or an empty file mean the interface is
    // not counted.
    if (error != std::errc() || rest != flags.data() + flags.size() || flags.isEmpty())
        return false;
    // Masks the three flags and wants only the first set: 0x1003 leaves 0x1 and is counted, 0x9
    // keeps the loopback flag and is not.
    return (value & (up | loopback | pointToPoint)) == up;
}

std::optional<QHash<QByteArray, SystemStatsProbe::NetworkCount>> SystemStatsProbe::readInterfaces() const
{
    const QByteArray bytes = readProcFile(path("proc/net/dev"), procText::fileLimit);
    // An empty file is a failed reading, unlike a readable one without a counted interface, which
    // gives an empty table.
    if (bytes.isEmpty())
        return std::nullopt;
    QHash<QByteArray, NetworkCount> result;
    for (QByteArrayView line : procText::lines(bytes)) {
        // The two heading lines have no colon and drop out here. Cutting at the colon also handles
        // a first number that follows it without a space.
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArray name = line.first(colon).trimmed().toByteArray();
        const QList<QByteArrayView> parts = procText::fields(line.sliced(colon + 1));
        // bytes packets errs drop fifo frame compressed multicast, then the same sent.
        if (parts.size() < 10 || !isCountedInterface(name))
            continue;
        // Received bytes and packets are fields 0 and 1; the sending half starts at field 8.
        const auto received = procNumber<quint64>(parts[0]);
        const auto packetsIn = procNumber<quint64>(parts[1]);
        const auto sent = procNumber<quint64>(parts[8]);
        const auto packetsOut = procNumber<quint64>(parts[9]);
        if (!received || !packetsIn || !sent || !packetsOut)
            continue;
        // The packets of both directions are added up because network() uses them only to notice a
        // counter that went back.
        result.insert(name, NetworkCount{*received, *sent, *packetsIn + *packetsOut});
    }
    return result;
}

std::optional<SystemStatsProbe::Network> SystemStatsProbe::network(double now)
{
    auto counts = readInterfaces();
    if (!counts)
        return std::nullopt;
    // As in cpu(), the baseline moves on even when the interval is then refused, so calls in very
    // quick succession keep giving nothing.
    const QHash<QByteArray, NetworkCount> previous = std::exchange(m_previousNetwork, std::move(*counts));
    const double elapsed = now - std::exchange(m_previousNetworkTime, now);
    if (previous.isEmpty() || !(elapsed > 0.05 && elapsed < longestBase))
        return std::nullopt;

    double received = 0;
    double sent = 0;
    for (auto it = m_previousNetwork.cbegin(); it != m_previousNetwork.cend(); ++it) {
        const auto was = previous.constFind(it.key());
        // An interface that has just appeared has no earlier count. Taking it from zero would show
        // its whole past traffic as one burst.
        if (was == previous.cend())
            continue;
        // The counters are 64-bit: one that went back was reset with its interface.
        if (it->received < was->received || it->sent < was->sent || it->packets < was->packets)
            continue;
        // Subtracted as integers first, because a double cannot hold the last digits of a very
        // large counter.
        received += static_cast<double>(it->received - was->received);
        sent += static_cast<double>(it->sent - was->sent);
    }
    // Bytes per second: 4,000 more bytes received over 2 s give 2,000. If no interface is in both
    // readings, the rates are zero and not absent.
    return Network{received / elapsed, sent / elapsed};
}

QList<QByteArray> SystemStatsProbe::findAccelerators() const
{
    QList<QByteArray> found;
    const QDir cards(QFile::decodeName(path("sys/class/drm")));
    // Cards only ("card0"), not their outputs ("card0-DP-1").
    for (const QString &name : cards.entryList({QStringLiteral("card*")}, QDir::Dirs | QDir::System, QDir::Name)) {
        // The file is not checked for existence here; gpu() skips a node that gives no number.
        if (name.size() > 4 && std::all_of(name.cbegin() + 4, name.cend(), [](QChar c) { return c.isDigit(); }))
            found.append(path("sys/class/drm/") + QFile::encodeName(name) + "/device/gpu_busy_percent");
    }
    return found;
}

std::optional<double> SystemStatsProbe::gpu()
{
    // The folder is searched only while no list is kept, so a card added later goes unnoticed
    // until the list is dropped. An empty list counts as found and is not searched for again.
    if (!m_accelerators)
        m_accelerators = findAccelerators();
    std::optional<double> busiest;
    for (const QByteArray &node : std::as_const(*m_accelerators)) {
        const auto percent = procNumber<double>(QByteArrayView(readProcFile(node, 64)).trimmed());
        if (!percent)
            continue;
        const double load = std::clamp(*percent / 100.0, 0.0, 1.0);
        // The busiest card stands for all: 50 and 80 percent give 0.8. An idle card gives 0, so an
        // absent result means that no card could be read.
        busiest = std::max(busiest.value_or(0.0), load);
    }
    return busiest;
}

std::optional<SystemStatsProbe::Disk> SystemStatsProbe::disk() const
{
    struct statvfs volume{};
    // The constructor leaves the root "/" as an empty text, which is no valid path for statvfs.
    if (::statvfs(m_root.isEmpty() ? "/" : m_root.constData(), &volume) != 0)
        return std::nullopt;
    const qint64 total = procText::toSigned(static_cast<unsigned long long>(volume.f_blocks) * volume.f_frsize);
    if (total <= 0)
        return std::nullopt;
    // f_bavail is the space ordinary users may fill, without the blocks reserved for root. The
    // used space worked out from it therefore includes that reserve.
    const qint64 free = procText::toSigned(static_cast<unsigned long long>(volume.f_bavail) * volume.f_frsize);
    return Disk{std::clamp<qint64>(free, 0, total), total};
}

QList<SystemStatsCoreKind> SystemStatsProbe::readCoreKinds(const QString &root)
{
    const QByteArray base = QFile::encodeName(root) + '/';
    QHash<qsizetype, SystemStatsCoreKind> kinds;
    // A hybrid Intel processor lists its two kinds of core as two PMUs.
    const auto list = [&](const char *pmu) { return procText::cpuList(readProcFile(base + pmu, 65536)); };
    const auto performance = list("sys/devices/cpu_core/cpus");
    const auto efficiency = list("sys/devices/cpu_atom/cpus");
    // One readable list is enough; cores in neither stay unknown or fall beyond the end of the
    // result.
    if (performance || efficiency) {
        for (qsizetype id : performance.value_or(QList<qsizetype>{}))
            kinds.insert(id, SystemStatsCoreKind::performance);
        // Inserted second, so an id named in both lists ends up as an efficiency core.
        for (qsizetype id : efficiency.value_or(QList<qsizetype>{}))
            kinds.insert(id, SystemStatsCoreKind::efficiency);
    } else {
        // Elsewhere the scheduler's capacity of each CPU tells the big cores from the little.
        const QByteArray cpus = base + "sys/devices/system/cpu/";
        QHash<qsizetype, quint64> capacities;
        for (const QString &name : QDir(QFile::decodeName(cpus)).entryList({QStringLiteral("cpu*")}, QDir::Dirs)) {
            // Cuts off "cpu" and wants a number after it, which passes over neighbours such as
            // "cpufreq" and "cpuidle".
            const auto id = procNumber<quint64>(QByteArray(name.toLatin1()).sliced(3));
            if (!id || *id > quint64(procText::largestCpuId))
                continue;
            const auto capacity
                = procNumber<quint64>(QByteArrayView(readProcFile(cpus + name.toLatin1() + "/cpu_capacity", 64)).trimmed());
            if (capacity)
                capacities.insert(static_cast<qsizetype>(*id), *capacity);
        }
        quint64 largest = 0;
        for (quint64 capacity : std::as_const(capacities))
            largest = std::max(largest, capacity);
        // Only the cores with the very largest capacity count as performance cores. Capacities of
        // 1024, 800 and 400 give one fast kind and two economical ones; if all are equal, all are
        // performance cores.
        for (auto it = capacities.cbegin(); it != capacities.cend(); ++it)
            kinds.insert(it.key(), *it == largest ? SystemStatsCoreKind::performance : SystemStatsCoreKind::efficiency);
    }
    // With nothing known the list is empty, not filled with unknowns.
    if (kinds.isEmpty())
        return {};
    qsizetype highest = 0;
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        highest = std::max(highest, it.key());
    // The list is indexed by CPU id, so it reaches to the highest id and gaps stay unknown: ids 0
    // and 2 alone give three entries.
    QList<SystemStatsCoreKind> result(highest + 1, SystemStatsCoreKind::unknown);
    for (auto it = kinds.cbegin(); it != kinds.cend(); ++it)
        result[it.key()] = *it;
    return result;
}

SystemStatsProbe::CoreCounts SystemStatsProbe::countKinds(const QList<SystemStatsCoreKind> &kinds)
{
    // Efficiency comes first, in the order CoreCounts takes its values. Unknown cores are in
    // neither number, so the two may add up to less than the list's length.
    return {static_cast<int>(kinds.count(SystemStatsCoreKind::efficiency)),
            static_cast<int>(kinds.count(SystemStatsCoreKind::performance))};
}

bool SystemStatsProbe::hasGPU()
{
    // Tried once on a probe of its own and remembered for the whole process, so a failure at the
    // first call stays the answer. C++ makes the initialisation of such a static safe when several
    // threads arrive at once.
    static const bool has = SystemStatsProbe().gpu().has_value();
    return has;
}

const QList<SystemStatsCoreKind> &SystemStatsProbe::coreKinds()
{
    // Read from the running system at the first call only. The static keeps the list alive, so the
    // returned reference stays usable after the call.
    static const QList<SystemStatsCoreKind> kinds = readCoreKinds(QStringLiteral("/"));
    return kinds;
}

SystemStatsProbe::CoreCounts SystemStatsProbe::coreCounts()
{
    // Counts from the kept list, so the first call also triggers the reading in coreKinds() if
    // nothing has yet.
    static const CoreCounts counts = countKinds(coreKinds());
    return counts;
}

} // namespace kit
