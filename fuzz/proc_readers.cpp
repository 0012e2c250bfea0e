// libFuzzer target for the readers of what the kernel shows of processes, sockets, mounts and
// the machine, over a root folder whose files are the input's parts (split by a line "@@"):
// lsof's field output, /proc/net/tcp and tcp6, a process's stat, status, cmdline and comm, the
// target of its descriptor's and executable's links, /proc/self/mountinfo, /proc/cpuinfo,
// os-release, and a hwmon chip's name, temperature, label and fan. Two processes are placed:
// one with the descriptor, and its parent, so that the parent chain is followed. Any text must
// give figures or nothing, without a crash or a hang.
#include "FuzzInput.h"

#include "kit/widgets/dev/LocalListener.h"
#include "kit/widgets/dev/ProcessIdentity.h"
#include "kit/widgets/monitors/VolumeSpace.h"
#include "kit/widgets/sensors/Hwmon.h"
#include "kit/widgets/sensors/MacChip.h"
#include "kit/widgets/system/MacAbout.h"
#include "kit/widgets/system/TopAppsProbe.h"

#include <cmath>

PELLMAR_FUZZ_TARGET(proc_readers)
{
    const QList<QByteArray> input = fuzz::parts(fuzz::bytes(data, size), 16);
    const QString root = fuzz::scratch() + QStringLiteral("/root");
    const QString proc = root + QStringLiteral("/proc");
    fuzz::place(QStringLiteral("root/proc/net/tcp"), input[1]);
    fuzz::place(QStringLiteral("root/proc/net/tcp6"), input[2]);
    for (const QString &pid : {QStringLiteral("4242"), QStringLiteral("4243")}) {
        fuzz::place(QStringLiteral("root/proc/") + pid + QStringLiteral("/stat"), input[3]);
        fuzz::place(QStringLiteral("root/proc/") + pid + QStringLiteral("/status"), input[4]);
        fuzz::place(QStringLiteral("root/proc/") + pid + QStringLiteral("/cmdline"), input[5]);
        fuzz::place(QStringLiteral("root/proc/") + pid + QStringLiteral("/comm"), input[6]);
        fuzz::link(QStringLiteral("root/proc/") + pid + QStringLiteral("/exe"), input[14]);
    }
    fuzz::link(QStringLiteral("root/proc/4242/fd/3"), input[7]);
    fuzz::place(QStringLiteral("root/proc/self/mountinfo"), input[8]);
    fuzz::place(QStringLiteral("root/proc/cpuinfo"), input[9]);
    fuzz::place(QStringLiteral("root/etc/os-release"), input[10]);
    fuzz::place(QStringLiteral("root/sys/class/hwmon/hwmon0/name"), input[11]);
    fuzz::place(QStringLiteral("root/sys/class/hwmon/hwmon0/temp1_input"), input[12]);
    fuzz::place(QStringLiteral("root/sys/class/hwmon/hwmon0/temp1_label"), input[13]);
    fuzz::place(QStringLiteral("root/sys/class/hwmon/hwmon0/fan1_input"), input[15]);

    const QString lsof = QString::fromUtf8(input[0]);
    static_cast<void>(kit::LocalListeners::parse(lsof));
    static_cast<void>(kit::LocalListeners::decimalNumber(lsof));
    kit::ListenerScanCounts counts;
    static_cast<void>(kit::LocalListeners::listening(counts, proc));
    static_cast<void>(kit::LocalListeners::ownProcessIDs(proc));
    static_cast<void>(kit::LocalListeners::processName(4242, proc));
    static_cast<void>(kit::ProcessIdentity::of(4242, proc));

    quint64 now = 1'000'000'000;
    kit::TopAppsProbe probe(root, [&now] { return now += 1'000'000'000; });
    const QSet<QString> appPaths{QString::fromUtf8(input[14])};
    const QList<kit::TopAppsRunningApp> running{{4243, QString::fromUtf8(input[6])}};
    static_cast<void>(probe.sample(appPaths, running));
    static_cast<void>(probe.sample(appPaths, running));

    const QString mountInfo = proc + QStringLiteral("/self/mountinfo");
    static_cast<void>(kit::rootMountLine(mountInfo));
    static_cast<void>(kit::rootVolumeLabel(mountInfo, root + QStringLiteral("/dev/disk/by-label")));
    static_cast<void>(kit::udevUnescaped(QString::fromUtf8(input[8])));
    static_cast<void>(kit::MacAbout::read(root));
    static_cast<void>(kit::MacAbout::parse(input[10]));
    static_cast<void>(kit::MacChip::brandText(root));
    for (const kit::Hwmon::Chip &chip : kit::Hwmon::chips(root)) {
        for (const kit::Hwmon::Temperature &temperature : chip.temperatures) {
            if (const auto celsius = kit::Hwmon::celsius(temperature.inputPath))
                fuzz::require(std::isfinite(*celsius));
        }
        for (const int fan : chip.fans)
            static_cast<void>(kit::Hwmon::number(chip, QStringLiteral("fan%1_input").arg(fan)));
    }
    return 0;
}
