#pragma once

#include "kit/widgets/system/TopAppsOwner.h"
#include "kit/widgets/system/TopAppsRunningApp.h"
#include "kit/widgets/system/TopAppsSample.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace kit {

// Measures the current user's processes from /proc under a root folder ("/" on a running
// system) and sums them by owner: each one's share of the machine's processor time since the
// sample before, its private memory and its process count. It never samples on its own; its
// caller calls `sample` when it wants a measurement, passing the executables of the windowed
// applications (`appPaths`) and their running processes with their names. One caller at a
// time; reads many small files, so off the UI thread.
class TopAppsProbe final {
public:
    // Nanoseconds of the clock that counts suspended time too (CLOCK_BOOTTIME).
    using BootClock = std::function<quint64()>;

    // Without a clock it reads the system's.
    explicit TopAppsProbe(QString root = QStringLiteral("/"), BootClock clock = {});

    TopAppsSample sample(const QSet<QString> &appPaths, const QList<TopAppsRunningApp> &running);
    // Forgets the previous sample, so the next one has no processor shares; keeps the names.
    void reset();

    // How far up its parents a helper process is followed to find its application.
    static constexpr int parentSteps = 12;

private:
    // What one /proc/<pid>/stat says.
    struct ProcessStat {
        int parent = 0;
        quint64 cpuTicks = 0;
        quint64 started = 0;
    };
    struct Seen {
        TopAppsOwner owner;
        // Nanoseconds of user and system time.
        quint64 cpuTime = 0;
        // Clock ticks after boot, which tells a reused process id from the same process.
        quint64 started = 0;
    };
    struct DisplayName {
        QString name;
        std::optional<QString> bundlePath;
    };
    // What a sample knows of the host's applications.
    struct RunningContext {
        QHash<int, QString> pidNames;
        // Ordered, so equally long names match the same way every time.
        QMap<QString, TopAppsOwner> appOwners;
        QHash<QString, QString> nameOfApp;
        QHash<int, TopAppsOwner> parentOwners;
    };

    std::optional<ProcessStat> readStat(int pid) const;
    std::optional<QString> executable(int pid) const;
    std::optional<TopAppsOwner> resolveOwner(int pid, int parent, const QSet<QString> &appPaths, RunningContext &context) const;
    static DisplayName displayName(const TopAppsOwner &owner, const RunningContext &context);
    QString procPath(int pid, QLatin1StringView file) const;
    int onlineProcessors() const;

    QString m_root;
    BootClock m_clock;
    QHash<int, Seen> m_previous;
    quint64 m_previousTime = 0;
    double m_nanosecondsPerTick = 1e7;
};

} // namespace kit
