#pragma once

#include <QByteArray>

namespace kit {

// A file of /proc whole, up to `limit` bytes, through a descriptor that follows no link and never
// blocks. Empty when it cannot be opened: the process may be gone or another user's.
QByteArray readProcFile(const QByteArray &path, qsizetype limit);

// The target of a link of /proc (a process's executable or working folder), at most 4096 bytes;
// empty when it cannot be read.
QByteArray readProcLink(const QByteArray &path);

} // namespace kit
