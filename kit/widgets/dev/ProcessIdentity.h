#pragma once

#include <QString>

#include <optional>

namespace kit {

// Who a process is, enough to tell it from a later process that got the same id: its owner, the
// moment it started (in clock ticks since boot) and its name. A server found by one scan is
// stopped only while all three still hold, so a stop never reaches a stranger that reused the id.
struct ProcessIdentity {
    qint32 pid = 0;
    quint32 uid = 0;
    quint64 startTime = 0;
    QString name;

    friend bool operator==(const ProcessIdentity &, const ProcessIdentity &) = default;

    // The process as /proc shows it now; none when it is gone or cannot be read.
    static std::optional<ProcessIdentity> of(qint32 pid, const QString &proc = QStringLiteral("/proc"));

    // Sends `signal` through a descriptor of the process itself, only when it is still this one
    // and belongs to the user: process ids below 2, another owner, another start time or name
    // send nothing and answer false.
    bool signal(int signal) const;
};

} // namespace kit
