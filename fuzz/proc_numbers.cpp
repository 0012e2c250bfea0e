// libFuzzer target for the readers of the kernel's /proc and /sys numbers, over a root folder
// whose files are the input's parts (split by a line "@@"): two samples of /proc/stat, the
// memory and its pressure, two samples of /proc/net/dev, /proc/diskstats and a battery's
// values. Any text must give figures or nothing, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/monitors/PowerSupplyFolder.h"
#include "kit/widgets/stats/DiskActivity.h"
#include "kit/widgets/stats/SystemStatsProbe.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 11);
    const QString root = fuzz::scratch() + QStringLiteral("/root");
    fuzz::place(QStringLiteral("root/proc/stat"), input[0]);
    fuzz::place(QStringLiteral("root/proc/meminfo"), input[2]);
    fuzz::place(QStringLiteral("root/proc/pressure/memory"), input[3]);
    fuzz::place(QStringLiteral("root/proc/net/dev"), input[4]);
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
