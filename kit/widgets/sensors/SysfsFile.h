#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace kit {

// Small kernel files (/sys and /proc), read in one bounded go. A file longer than `limit`
// gives nothing rather than a cut value, and so does one that vanished or cannot be read:
// hardware folders come and go while they are read.
std::optional<QByteArray> readSysfsFile(const QString &path, qsizetype limit = 4096);

// The file's one decimal integer ("62500\n"), or nothing for any other content.
std::optional<qint64> readSysfsInteger(const QString &path);

} // namespace kit
