// libFuzzer target for the readers of the kernel's /proc and /sys numbers, over a root folder
// whose files are the input's parts (split by a line "@@"): two samples of /proc/stat, the
// memory and its pressure, two samples of /proc/net/dev, /proc/diskstats, a battery's values,
// and the operational state and flags of every interface the first /proc/net/dev names, under
// /sys/class/net, without which no interface is counted. Any text must give figures or
// nothing, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/monitors/PowerSupplyFolder.h"
#include "kit/widgets/stats/DiskActivity.h"
#include "kit/widgets/stats/SystemStatsProbe.h"

#include <QFile>

#include <cmath>

namespace {

// Gives each interface /proc/net/dev names (as the probe reads them: up to the colon) the
// state and flags files, so that the counters are reached.
void placeInterfaces(const QByteArray &dev, const QByteArray &state, const QByteArray &flags)
{
    int placed = 0;
    for (const QByteArray &line : dev.split('\n')) {
        const qsizetype colon = line.indexOf(':');
        const QByteArray name = colon < 0 ? QByteArray() : line.first(colon).trimmed();
        const QString folder = QFile::decodeName(name);
        if (name.isEmpty() || name.size() > 32 || name.contains('/') || name.contains('\0') || name == "."
            || name == ".." || QFile::encodeName(folder) != name)
            continue;
        fuzz::place(QStringLiteral("root/sys/class/net/") + folder + QStringLiteral("/operstate"), state);
        fuzz::place(QStringLiteral("root/sys/class/net/") + folder + QStringLiteral("/flags"), flags);
        if (++placed == 8)
            break;
    }
}

} // namespace

PELLMAR_FUZZ_TARGET(proc_numbers)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 13);
    const QString root = fuzz::scratch() + QStringLiteral("/root");
    fuzz::place(QStringLiteral("root/proc/stat"), input[0]);
    fuzz::place(QStringLiteral("root/proc/meminfo"), input[2]);
    fuzz::place(QStringLiteral("root/proc/pressure/memory"), input[3]);
    fuzz::place(QStringLiteral("root/proc/net/dev"), input[4]);
    placeInterfaces(input[4], input[11], input[12]);
    fuzz::place(QStringLiteral("root/proc/diskstats"), input[6]);
    fuzz::place(QStringLiteral("root/power_supply/BAT0/type"), "Battery\n");
    fuzz::place(QStringLiteral("root/power_supply/BAT0/status"), input[7]);
    fuzz::place(QStringLiteral("root/power_supply/BAT0/energy_now"), input[8]);
    fuzz::place(QStringLiteral("root/power_supply/BAT0/power_now"), input[9]);
    fuzz::place(QStringLiteral("root/power_supply/BAT0/capacity"), input[10]);

    kit::SystemStatsProbe probe(root);
    static_cast<void>(probe.cpu(1));
    static_cast<void>(probe.network(1));
    fuzz::place(QStringLiteral("root/proc/stat"), input[1]);
    fuzz::place(QStringLiteral("root/proc/net/dev"), input[5]);
    if (const auto cpu = probe.cpu(2)) {
        for (const double share : {cpu->total, cpu->user, cpu->system})
            fuzz::require(std::isfinite(share));
    }
    if (const auto network = probe.network(2))
        fuzz::require(std::isfinite(network->down) && std::isfinite(network->up));
    static_cast<void>(probe.memory());
    static_cast<void>(kit::DiskActivityProbe(root).readCounts());
    static_cast<void>(kit::PowerSupplyFolder::read(root + QStringLiteral("/power_supply")));
    return 0;
}
