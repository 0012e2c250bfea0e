#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// A process of the user listening on TCP, with one endpoint text per listening socket: a host
// part ("*" for any address, a dotted quad, "[v6]", "?" when it cannot be written), ":" and the
// port, in the order found, duplicates kept.
struct LocalListener {
    qint32 pid = 0;
    // The short command name, not the path.
    QString command;
    QStringList endpoints;

    friend bool operator==(const LocalListener &, const LocalListener &) = default;
};

// Counters of one direct scan, for diagnostics only.
struct ListenerScanCounts {
    qint64 processCount = 0;
    qint64 descriptorCount = 0;
    qint64 socketCount = 0;
    qint64 endpointCount = 0;
};

// Finds the user's listening processes. The direct source reads the kernel's tables under /proc
// (the TCP tables, then each of the user's processes' descriptors); the lsof source runs the
// tool and reads its field output. Blocking and stateless: call them off the UI thread.
namespace LocalListeners {

// The user's own processes, ascending.
QList<qint32> ownProcessIDs(const QString &proc = QStringLiteral("/proc"));
// Ascending by process id; processes that vanish or cannot be read meanwhile are left out.
QList<LocalListener> listening(ListenerScanCounts &counts, const QString &proc = QStringLiteral("/proc"));
QList<LocalListener> listening();
std::optional<QString> processName(qint32 pid, const QString &proc = QStringLiteral("/proc"));

// Where lsof is looked for, in order.
QStringList lsofCandidates();
// None when the tool cannot start; whatever it printed otherwise.
std::optional<QList<LocalListener>> viaLsof();
QList<LocalListener> parse(QStringView lsofOutput);

// An optional "+" or "-" and decimal digits only, within 64 bits; none for anything else. Both
// lsof's process ids and the ports of endpoint texts are read this strictly.
std::optional<qint64> decimalNumber(QStringView text);

} // namespace LocalListeners

} // namespace kit
