#pragma once

#include "kit/widgets/stats/SystemStatsRecords.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace kit {

// Reads the whole machine's figures from /proc and /sys under a root folder ("/" on a running
// system, a fixture tree in tests): CPU load per core, memory with swap and pressure, the
// throughput of Ethernet and Wi-Fi interfaces, GPU load, and the space of the root volume.
// CPU and network are two-point measurements: each call keeps its sample as the base of the
// next, so the first call, and one eight seconds or more after the last, gives nothing.
// Not safe for concurrent use: one owner calls it from one thread at a time.
class SystemStatsProbe final {
public:
    struct CPU {
        double total = 0;
        double user = 0;
        double system = 0;
        QList<double> cores;

        friend bool operator==(const CPU &, const CPU &) = default;
    };
    struct Memory {
        quint64 used = 0;
        quint64 total = 0;
        SystemStatsPressure pressure = SystemStatsPressure::normal;
        quint64 swapUsed = 0;

        friend bool operator==(const Memory &, const Memory &) = default;
    };
    // Bytes per second.
    struct Network {
        double down = 0;
        double up = 0;

        friend bool operator==(const Network &, const Network &) = default;
    };
    struct Disk {
        qint64 free = 0;
        qint64 total = 0;

        friend bool operator==(const Disk &, const Disk &) = default;
    };
    struct CoreCounts {
        int efficiency = 0;
        int performance = 0;

        friend bool operator==(const CoreCounts &, const CoreCounts &) = default;
    };

    // A sample taken longer ago than this is too old to measure against.
    static constexpr double longestBase = 8.0;

    explicit SystemStatsProbe(QString root = QStringLiteral("/"));

    // `now` is in seconds on one monotonic clock of the caller's choosing.
    std::optional<CPU> cpu(double now);
    std::optional<Memory> memory() const;
    std::optional<Network> network(double now);
    std::optional<double> gpu();
    std::optional<Disk> disk() const;

    // Forgets the cached GPU nodes; the next `gpu()` looks them up again.
    void releaseAccelerators() { m_accelerators.reset(); }
    // Back to the first-sample state: the next CPU and network readings only prime.
    void forgetBaselines();

    // Of the running system, each worked out once per process.
    static bool hasGPU();
    static const QList<SystemStatsCoreKind> &coreKinds();
    static CoreCounts coreCounts();

    // The kinds of the logical CPUs under `root`, indexed by CPU id; an id not seen is unknown.
    static QList<SystemStatsCoreKind> readCoreKinds(const QString &root);
    static CoreCounts countKinds(const QList<SystemStatsCoreKind> &kinds);

private:
    // The ticks of one processor: user and nice, system time of every kind, idle and waiting.
    using Ticks = std::array<quint64, 3>;
    struct NetworkCount {
        quint64 received = 0;
        quint64 sent = 0;
        quint64 packets = 0;
    };

    QByteArray path(const char *relative) const;
    std::optional<QList<Ticks>> readTicks() const;
    std::optional<QHash<QByteArray, NetworkCount>> readInterfaces() const;
    bool isCountedInterface(const QByteArray &name) const;
    QList<QByteArray> findAccelerators() const;

    QByteArray m_root;
    QList<Ticks> m_previousTicks;
    double m_previousTicksTime = 0;
    QHash<QByteArray, NetworkCount> m_previousNetwork;
    double m_previousNetworkTime = 0;
    std::optional<QList<QByteArray>> m_accelerators;
};

} // namespace kit
