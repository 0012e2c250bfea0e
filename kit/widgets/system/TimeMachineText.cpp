/*
 * Words the state of a backup for the user. The phrases are fixed English, while sizes, dates and
 * durations are formatted for the given locale, the latter two through ICU.
 */
#include "kit/widgets/system/TimeMachineText.h"

#include "kit/files/FileSizeText.h"
#include "kit/foundation/IcuText.h"

#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace kit {

QString TimeMachineText::phase(const std::optional<QString> &phase)
{
    if (!phase)
        return u"Preparing"_s;
    if (*phase == u"Copying")
        return u"Backing up"_s;
    if (*phase == u"ThinningPostBackup" || *phase == u"Finishing" || *phase == u"DeletingOldBackups")
        return u"Finishing"_s;
    if (*phase == u"Stopping")
        return u"Stopping"_s;
    // A step not listed above reads the same as no step at all.
    return u"Preparing"_s;
}

QString TimeMachineText::progress(qint64 copied, qint64 total, const QLocale &locale)
{
    return fileSizeText(std::max<qint64>(copied, 0), locale) + u" of "_s + fileSizeText(std::max<qint64>(total, 0), locale);
}

QString TimeMachineText::date(Date date, const QLocale &locale)
{
    const std::unique_ptr<icu::DateFormat> format(
        icu::DateFormat::createDateTimeInstance(icu::DateFormat::kMediumRelative, icu::DateFormat::kShort, icuLocale(locale)));
    if (!format || !std::isfinite(date.unixSeconds()))
        return {};
    icu::UnicodeString text;
    // ICU takes a date as milliseconds since 1970, so 1.5 s is passed as 1500.
    format->format(date.unixSeconds() * 1000.0, text);
    return fromIcu(text);
}

QString TimeMachineText::remaining(double seconds, const QLocale &locale)
{
    // Written as a negation so that NaN, for which every such comparison is false, ends here too.
    if (!(seconds >= 60))
        return u"Less than a minute left"_s;
    const bool hours = seconds >= 3600;
    const double step = hours ? 3600 : 60;
    // The unit is chosen before rounding, so 3599 s is 59.98 minutes and reads as 60 minutes, not
    // one hour. Halves round up: 5400 s is 1.5 hours and reads as 2.
    const double units = std::round(seconds / step);
    // ICU reports failure through `status`, so each step below runs only while it still stands at
    // success.
    UErrorCode status = U_ZERO_ERROR;
    icu::MeasureFormat format(icuLocale(locale), UMEASFMT_WIDTH_SHORT, status);
    icu::UnicodeString text;
    if (U_SUCCESS(status)) {
        icu::MeasureUnit *unit = hours ? icu::MeasureUnit::createHour(status) : icu::MeasureUnit::createMinute(status);
        if (U_SUCCESS(status)) {
            // The measure takes the unit over.
            const icu::Measure measure(icu::Formattable(units), unit, status);
            icu::FieldPosition position;
            if (U_SUCCESS(status))
                format.formatMeasures(&measure, 1, text, position, status);
        }
    }
    const QString duration = U_SUCCESS(status) ? fromIcu(text) : QString();
    return u"About "_s + duration + u" left"_s;
}

QString TimeMachineText::unavailable()
{
    return u"Not available on this computer"_s;
}

} // namespace kit
