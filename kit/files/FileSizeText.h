#pragma once

#include <QString>

namespace kit {

// A byte count as people read file sizes: decimal units ("Zero KB", "1 byte", "532 bytes",
// "12 KB", "3.4 MB", "1.25 GB").
QString fileSizeText(qint64 bytes);

} // namespace kit
