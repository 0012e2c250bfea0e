/*
 * Samples the current user's processes from a /proc tree and adds up their processor time and
 * memory per owner. Processor use is the difference between two calls of `sample`: each leaves its
 * time and its processes' figures in `m_previousTime` and `m_previous` for the next, so the first
 * one after `reset` has memory only. A process seen before keeps its owner; a new one goes through
 * `resolveOwner`, which tries its executable, its name among the running applications and then its
 * parents. That state is changed without a lock, so calls on one probe must not overlap.
 */
#include "kit/widgets/system/TopAppsProbe.h"

#include "kit/process/SmallFile.h"
#include "kit/widgets/stats/ProcNumbers.h"
#include "kit/widgets/system/TopAppsGrouping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <algorithm>
#include <climits>
#include <ctime>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace kit {

namespace {

// Nanoseconds between two samples, 0.1 s and 60 s, outside which no processor use is given. At 100
// ticks a second one tick is already a tenth of the shortest interval, so anything shorter would
// be very coarse.
constexpr double kTopAppsShortestElapsed = 100'000'000.0;
constexpr double kTopAppsLongestElapsed = 60'000'000'000.0;

quint64 systemBootClock()
{
    // This clock also runs while the computer is suspended, so a long sleep between two samples
    // pushes the interval past the upper limit.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return quint64(now.tv_sec) * 1'000'000'000u + quint64(now.tv_nsec);
}

// A count of "0-3,6,8-9" as in /sys/devices/system/cpu/online; nothing for anything else.
std::optional<int> processorListCount(QByteArrayView list)
{
    int count = 0;
    for (const QByteArray &range : list.trimmed().toByteArray().split(',')) {
        const qsizetype dash = range.indexOf('-');
        const std::optional<int> first = procNumber<int>(dash < 0 ? range : range.left(dash));
        // A single number is a range that ends where it starts: "0-3,6" counts 4 + 1 = 5.
        const std::optional<int> last = dash < 0 ? first : procNumber<int>(range.mid(dash + 1));
        if (!first || !last || *last < *first || *first < 0)
            return std::nullopt;
        count += *last - *first + 1;
    }
    return count > 0 ? std::optional<int>(count) : std::nullopt;
}

struct ProcessStatus {
    std::optional<uint> uid;
    quint64 footprint = 0;
};

// The real user and the private memory (anonymous and shared resident pages, and swap) of a
// /proc/<pid>/status file.
ProcessStatus processStatus(const QByteArray &bytes)
{
    ProcessStatus status;
    for (const QByteArray &line : bytes.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        if (colon < 0)
            continue;
        const QByteArrayView key = QByteArrayView(line).first(colon);
        // The kernel separates the values with tabs; `simplified` makes them single spaces, so the
        // first space ends the first value.
        const QByteArray value = line.mid(colon + 1).simplified();
        if (key == "Uid") {
            status.uid = procNumber<uint>(value.left(value.indexOf(' ') < 0 ? value.size() : value.indexOf(' ')));
        } else if (key == "RssAnon" || key == "RssShmem" || key == "VmSwap") {
            // The value comes with its unit, as in "2048 kB", which adds 2,097,152 bytes. A line
            // that is absent or unreadable adds nothing.
            const qsizetype space = value.indexOf(' ');
            if (const std::optional<quint64> kilobytes = procNumber<quint64>(space < 0 ? value : value.left(space)))
                status.footprint += *kilobytes * 1024;
        }
    }
    return status;
}

} // namespace

TopAppsProbe::TopAppsProbe(QString root, BootClock clock) : m_root(std::move(root)), m_clock(std::move(clock))
{
    if (!m_clock)
        m_clock = systemBootClock;
    const long ticks = ::sysconf(_SC_CLK_TCK);
    // At 100 ticks a second a tick is 10,000,000 ns. If the system gives no rate, the member keeps
    // its initial value.
    if (ticks > 0)
        m_nanosecondsPerTick = 1e9 / double(ticks);
}

// Forgets the owners along with the figures, so the next sample resolves every process again, with
// the `appPaths` given then.
void TopAppsProbe::reset()
{
    m_previous.clear();
    m_previousTime = 0;
}

QString TopAppsProbe::procPath(int pid, QLatin1StringView file) const
{
    return m_root + u"/proc/"_s + QString::number(pid) + u'/' + file;
}

int TopAppsProbe::onlineProcessors() const
{
    if (const std::optional<QByteArray> list = smallFileBytes(m_root + u"/sys/devices/system/cpu/online"_s))
        if (const std::optional<int> count = processorListCount(*list))
            return *count;
    // `sysconf` answers -1 on failure, and the count is divided by later, so it is held at 1 or
    // more.
    return int(std::max(1L, ::sysconf(_SC_NPROCESSORS_ONLN)));
}

std::optional<TopAppsProbe::ProcessStat> TopAppsProbe::readStat(int pid) const
{
    const std::optional<QByteArray> bytes = smallFileBytes(procPath(pid, "stat"_L1));
    if (!bytes)
        return std::nullopt;
    // The command name in brackets may hold anything, ") (" included; the fields start after
    // the last bracket.
    const qsizetype close = bytes->lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = bytes->mid(close + 1).simplified().split(' ');
    // fields[0] is the third field of the line, the state.
    const auto field = [&fields](int number) -> std::optional<quint64> {
        // The numbers are those of the proc manual, which counts from 1. The id and the name were
        // cut off above, so field 14, the user time, is `fields[11]`.
        const qsizetype index = number - 3;
        return index < fields.size() ? procNumber<quint64>(fields[index]) : std::nullopt;
    };
    const std::optional<quint64> parent = field(4), user = field(14), system = field(15), started = field(22);
    if (!parent || !user || !system || !started || *parent > quint64(INT_MAX))
        return std::nullopt;
    return ProcessStat{.parent = int(*parent), .cpuTicks = *user + *system, .started = *started};
}

std::optional<QString> TopAppsProbe::executable(int pid) const
{
    const QByteArray link = QFile::encodeName(procPath(pid, "exe"_L1));
    QByteArray target(4096, Qt::Uninitialized);
    // `readlink` adds no terminating zero, so its length is what cuts the buffer. It fails for
    // kernel threads, which have no executable, and where access is denied.
    const ssize_t length = ::readlink(link.constData(), target.data(), std::size_t(target.size()));
    if (length <= 0)
        return std::nullopt;
    target.truncate(length);
    // The kernel marks an executable replaced on disk since it started (after an update).
    if (target.endsWith(" (deleted)"))
        target.chop(10);
    return QString::fromUtf8(target);
}

// Gives nothing only when the process's own executable cannot be read; otherwise the system is the
// last resort. `context` is changed on the way, as owners found through parents are remembered in
// it.
std::optional<TopAppsOwner> TopAppsProbe::resolveOwner(int pid, int parent, const QSet<QString> &appPaths,
                                                      RunningContext &context) const
{
    const auto userApp = [&appPaths](const QString &path) -> std::optional<TopAppsOwner> {
        TopAppsOwner owner = TopAppsGrouping::owner(path, appPaths);
        if (owner.kind == TopAppsOwner::Kind::app && TopAppsGrouping::isUserApp(owner.identity, appPaths))
            return owner;
        return std::nullopt;
    };
    const std::optional<QString> path = executable(pid);
    if (!path)
        return std::nullopt;
    if (std::optional<TopAppsOwner> owner = userApp(*path))
        return owner;
    // A process the host lists, but whose path leads to no user application, goes to the running
    // application whose name its own contains: "Notes Helper" goes to "Notes".
    if (const auto name = context.pidNames.constFind(pid); name != context.pidNames.cend()) {
        if (const std::optional<QString> match = TopAppsGrouping::longestMatch(*name, context.appOwners.keys()))
            return context.appOwners.value(*match);
    }
    // The limit keeps the walk finite even if processes end and their ids are used again
    // meanwhile.
    for (int step = 0; step < parentSteps; ++step) {
        // Below 2 are process 1, the root of the process tree, and 0, which stands for no parent.
        if (parent < 2)
            return TopAppsOwner::system();
        if (const auto cached = context.parentOwners.constFind(parent); cached != context.parentOwners.cend())
            return *cached;
        if (const std::optional<QString> parentPath = executable(parent)) {
            if (std::optional<TopAppsOwner> owner = userApp(*parentPath)) {
                // Stored under the ancestor it was found at, so other children of that ancestor
                // stop there without reading its link again.
                context.parentOwners.insert(parent, *owner);
                return owner;
            }
        }
        const std::optional<ProcessStat> stat = readStat(parent);
        // A parent that cannot be read, or that names itself, becomes 0, which ends the walk at
        // the system.
        parent = stat && stat->parent >= 1 && stat->parent != parent ? stat->parent : 0;
    }
    return TopAppsOwner::system();
}

TopAppsProbe::DisplayName TopAppsProbe::displayName(const TopAppsOwner &owner, const RunningContext &context)
{
    // Worked out at every sample: an application seen before the host knew its window is named
    // by its window from then on.
    DisplayName display;
    if (owner.kind == TopAppsOwner::Kind::app || owner.kind == TopAppsOwner::Kind::bundle) {
        // The name the host gave comes first, then the file name without its last suffix, "Foo"
        // for "Foo.app". A name that is all suffix, such as ".app", leaves that empty, so the
        // whole file name is taken.
        QString text = context.nameOfApp.value(owner.identity);
        if (text.isEmpty())
            text = QFileInfo(owner.identity).completeBaseName();
        if (text.isEmpty())
            text = QFileInfo(owner.identity).fileName();
        display = {TopAppsGrouping::shortName(text), owner.identity};
    } else {
        display = {owner.identity, std::nullopt};
    }
    return display;
}

TopAppsSample TopAppsProbe::sample(const QSet<QString> &appPaths, const QList<TopAppsRunningApp> &running)
{
    const quint64 now = m_clock();
    QList<int> pids;
    for (const QString &name : QDir(m_root + u"/proc"_s).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        const int pid = name.toInt(&isNumber);
        if (isNumber && pid > 0)
            pids.append(pid);
    }
    std::ranges::sort(pids);

    // The times are unsigned, so a clock that did not advance would wrap to a huge interval; it
    // counts as 0 instead, which also turns `hasCPU` off.
    const double elapsed = m_previousTime != 0 && now > m_previousTime ? double(now - m_previousTime) : 0;
    const double cores = std::max(1, onlineProcessors());
    const bool hasCPU = elapsed > kTopAppsShortestElapsed && elapsed < kTopAppsLongestElapsed;

    RunningContext context;
    // Has to be complete before the processes are gone through: `resolveOwner` matches names
    // against `appOwners`, and `displayName` looks in `nameOfApp`.
    for (const TopAppsRunningApp &app : running) {
        context.pidNames.insert(app.pid, app.name);
        const std::optional<QString> path = executable(app.pid);
        if (!path)
            continue;
        const TopAppsOwner owner = TopAppsGrouping::owner(*path, appPaths);
        if (owner.kind == TopAppsOwner::Kind::app && TopAppsGrouping::isUserApp(owner.identity, appPaths)) {
            context.appOwners.insert(app.name, owner);
            context.nameOfApp.insert(owner.identity, app.name);
        }
    }

    struct Aggregate {
        TopAppsOwner owner;
        double cpu = 0;
        quint64 memory = 0;
        int processes = 0;
    };
    // Keyed by the owner's key, so the usages come out in a stable order.
    QMap<QString, Aggregate> aggregates;
    QHash<int, Seen> seen;
    const uint uid = ::getuid();
    for (const int pid : std::as_const(pids)) {
        // A process may end at any point of this; whatever of it cannot be read leaves it out.
        const std::optional<QByteArray> statusBytes = smallFileBytes(procPath(pid, "status"_L1));
        if (!statusBytes)
            continue;
        const ProcessStatus status = processStatus(*statusBytes);
        // A status without a readable user compares unequal as well, so that process is left out.
        if (status.uid != uid)
            continue;
        const std::optional<ProcessStat> stat = readStat(pid);
        if (!stat)
            continue;
        const quint64 cpuTime = quint64(double(stat->cpuTicks) * m_nanosecondsPerTick);

        std::optional<TopAppsOwner> owner;
        std::optional<quint64> previousCPU;
        // An id can be given to a new process once the old one has ended. The start time tells
        // them apart; without it the new one would inherit the owner and processor time of the
        // old.
        if (const auto before = m_previous.constFind(pid); before != m_previous.cend() && before->started == stat->started) {
            owner = before->owner;
            previousCPU = before->cpuTime;
        } else {
            owner = resolveOwner(pid, stat->parent != pid ? stat->parent : 0, appPaths, context);
        }
        if (!owner)
            continue;
        // Recorded on first sight too, as the figure the next sample subtracts from.
        seen.insert(pid, Seen{*owner, cpuTime, stat->started});

        double share = 0;
        // The share is of all processors together: 2 s of processor time within 4 s on 4
        // processors is 2 / 16 = 0.125. The comparison keeps the unsigned difference from
        // wrapping.
        if (hasCPU && previousCPU && cpuTime >= *previousCPU)
            share = double(cpuTime - *previousCPU) / (elapsed * cores);
        Aggregate &aggregate = aggregates[owner->key()];
        aggregate.owner = *owner;
        aggregate.cpu += share;
        aggregate.memory += status.footprint;
        aggregate.processes += 1;
    }
    // Replacing the whole table drops the processes that have ended. It has to happen after the
    // loop, which still reads the old figures, and before the count below, which is taken from the
    // new ones.
    m_previous = std::move(seen);
    m_previousTime = now;

    TopAppsSample result{.hasCPU = hasCPU, .processCount = int(m_previous.size())};
    for (const Aggregate &aggregate : std::as_const(aggregates)) {
        const DisplayName display = displayName(aggregate.owner, context);
        // Ticks are coarse and the processes are read somewhat after `now`, so a sum can come out
        // slightly above 1, hence the cap.
        result.usages.append({.key = aggregate.owner.key(),
                              .name = display.name,
                              .bundlePath = display.bundlePath,
                              .cpu = std::min(1.0, aggregate.cpu),
                              .memory = aggregate.memory,
                              .processes = aggregate.processes});
    }
    return result;
}

} // namespace kit
