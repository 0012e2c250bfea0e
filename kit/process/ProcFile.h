#pragma once

#include <QByteArray>

namespace kit {

// A file of /proc whole through the one bounded reader (`readSmallFile`): empty when it is gone,
// cannot be read (the process may have ended or be another user's) or is longer than `limit`
// bytes, which is never cut.
QByteArray readProcFile(const QByteArray &path, qsizetype limit);

// The target of a link of /proc (a process's executable or working folder), at most 4096 bytes;
// empty when it cannot be read.
QByteArray readProcLink(const QByteArray &path);

} // namespace kit
