#pragma once

#include <QString>

class QLocale;

namespace kit {

// The top-applications list's texts.
namespace TopAppsText {

// A processor share as a percentage in the locale's style: one decimal below 9.95 %, none from
// there on, and a plain zero for less than 0.05 %.
QString cpu(double share, const QLocale &locale);
// A memory size in multiples of 1,024 ("Zero KB", "1.5 GB").
QString memory(quint64 bytes, const QLocale &locale);

} // namespace TopAppsText

} // namespace kit
