#pragma once

#include <QString>

class QLocale;

namespace kit {

// A byte count as people read file sizes: decimal units ("Zero KB", "1 byte", "532 bytes",
// "12 KB", "3.4 MB", "1.25 GB").
QString fileSizeText(qint64 bytes);
// The same in the locale's digits ("1,2 GB").
QString fileSizeText(qint64 bytes, const QLocale &locale);

// A byte count as people read memory sizes: multiples of 1,024, every unit up to exabytes, the
// number in the locale's digits ("Zero KB", "512 bytes", "1.5 MB" or "1,5 MB", "16 GB").
QString memorySizeText(quint64 bytes, const QLocale &locale);

} // namespace kit
