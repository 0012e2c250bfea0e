#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kit {

// A file of /proc whole through the one bounded reader (`readSmallFile`): empty when it is gone,
// cannot be read (the process may have ended or be another user's) or is longer than `limit`
// bytes, which is never cut.
QByteArray readProcFile(const QByteArray &path, qsizetype limit);

// A mount table (/proc/self/mountinfo, a line a mount) whole through the one bounded reader;
// nothing when it is gone, cannot be read or is past 16 MB, which holds over a hundred thousand
// mounts: a host of containers' stays far under it, and a table is never cut mid-line.
std::optional<QByteArray> readMountTable(const QString &path);

// The target of a link of /proc (a process's executable or working folder), at most 4096 bytes;
// empty when it cannot be read.
QByteArray readProcLink(const QByteArray &path);

} // namespace kit
