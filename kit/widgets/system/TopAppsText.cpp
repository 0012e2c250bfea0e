/*
 * Formats processor shares through ICU's number formatter and hands memory sizes to the shared
 * size text.
 */
#include "kit/widgets/system/TopAppsText.h"

#include "kit/files/FileSizeText.h"
#include "kit/foundation/IcuText.h"

#include <QLocale>

#include <unicode/measunit.h>
#include <unicode/numberformatter.h>

namespace kit {

namespace {

QString percentText(double share, int fractionDigits, const QLocale &locale)
{
    UErrorCode status = U_ZERO_ERROR;
    // The scale multiplies by 100, so a share of 0.123 with one fraction digit reads 12.3 %.
    const icu::UnicodeString text = icu::number::NumberFormatter::with()
                                        .unit(icu::MeasureUnit::getPercent())
                                        .scale(icu::number::Scale::powerOfTen(2))
                                        .precision(icu::number::Precision::fixedFraction(fractionDigits))
                                        .locale(icuLocale(locale))
                                        .formatDouble(share, status)
                                        .toString(status);
    // If ICU fails, the text is still a usable percentage, though without the locale's style.
    if (U_FAILURE(status))
        return QString::number(share * 100, 'f', fractionDigits) + u'%';
    return fromIcu(text);
}

} // namespace

QString TopAppsText::cpu(double share, const QLocale &locale)
{
    const double percent = share * 100;
    // The negated test also catches NaN, which a plain `share <= 0` would let through.
    if (!(share > 0) || percent < 0.05)
        return percentText(0, 0, locale);
    // The limit is 9.95 because one decimal would round 9.96 up to 10.0; without decimals it reads
    // 10.
    return percentText(share, percent < 9.95 ? 1 : 0, locale);
}

QString TopAppsText::memory(quint64 bytes, const QLocale &locale)
{
    return memorySizeText(bytes, locale);
}

} // namespace kit
