#pragma once

#include "kit/foundation/Date.h"

#include <QString>

#include <optional>

class QLocale;

namespace kit {

// The backup widget's texts.
namespace TimeMachineText {

// The step a backup is at, as the user reads it: "Backing up", "Finishing", "Stopping" or
// "Preparing".
QString phase(const std::optional<QString> &phase);
// "1.2 GB of 10 GB", in decimal units; a negative count reads as zero.
QString progress(qint64 copied, qint64 total, const QLocale &locale);
// The medium date and short time, "Today" and "Yesterday" where they apply, in the process's
// time zone.
QString date(Date date, const QLocale &locale);
// "About 2 min left", in whole minutes below an hour and whole hours from one on; "Less than a
// minute left" below a minute.
QString remaining(double seconds, const QLocale &locale);

// What every backup widget says on a computer without the backup tool.
QString unavailable();

} // namespace TimeMachineText

} // namespace kit
