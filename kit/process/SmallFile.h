#pragma once

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

namespace kit {

// How reading a small file of the kernel or of another program can fail. A file that is not
// there is not a failure (the reader answers "absent"); one that is there but cannot be read is,
// so a caller never mistakes a locked or odd file for a missing one.
enum class SmallFileError {
    unreadable, // there, but not a regular file that can be read: no permission, a link, a fifo, a read error
    tooLarge,   // longer than the caller's limit
};

using SmallFileRead = std::expected<std::optional<QByteArray>, SmallFileError>;

// The one bounded reader of /proc, /sys and other programs' small files: the whole file in one
// go through a descriptor that follows no last link and never blocks (these are kernel
// attributes and other programs' files, never a fifo or a link someone placed).
//
// At the limit it has one behaviour: a file longer than `limit` bytes is `tooLarge`, never cut.
// A value cut short reads as another value ("1234" of "12345"), and a table cut mid-line loses
// rows without saying so; a caller whose file may be long gives a limit that holds it.
SmallFileRead readSmallFile(const QByteArray &path, qsizetype limit);
SmallFileRead readSmallFile(const QString &path, qsizetype limit);

// The bytes when the file is there, readable and within `limit`; nothing otherwise. For probes
// of hardware folders, which come and go while they are read, where each of those reads as "no
// value".
std::optional<QByteArray> smallFileBytes(const QString &path, qsizetype limit = 4096);

// The file's one decimal integer ("62500\n"), or nothing for any other content.
std::optional<qint64> smallFileInteger(const QString &path);

} // namespace kit
