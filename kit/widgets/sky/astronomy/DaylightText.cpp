/*
 * Words a day's length and its change since the day before. Non-finite inputs become 0 and sizes
 * are clamped before rounding, so the conversion to integers stays in range; change borrows length
 * for differences of an hour or more.
 */
#include "kit/widgets/sky/astronomy/DaylightText.h"

#include <algorithm>
#include <cmath>

namespace kit::DaylightText {

namespace {

double finiteOrZero(double seconds)
{
    return std::isfinite(seconds) ? seconds : 0.0;
}

} // namespace

QString length(double seconds)
{
    // Beyond about 68 years a count of minutes no longer fits; no day is that long.
    const double bounded = std::clamp(finiteOrZero(seconds), -2e9, 2e9);
    // Rounding comes before the split, so 3599 s becomes 60 minutes and reads 1h, not 60m.
    const long long minutes = std::llround(bounded / 60.0);
    const long long hours = minutes / 60;
    const long long rest = minutes - 60 * hours;
    if (minutes >= -59 && minutes <= 59)
        return QString::number(rest) + u'm';
    if (rest == 0)
        return QString::number(hours) + u'h';
    return QString::number(hours) + u"h " + QString::number(rest) + u'm';
}

QString change(double today, double yesterday)
{
    const double diff = finiteOrZero(today) - finiteOrZero(yesterday);
    const double bounded = std::clamp(std::fabs(diff), 0.0, 2e9);
    // Units are chosen from the rounded seconds: 0.4 s counts as no change, 59.6 s reads 1m, and
    // 133 s reads 2m 13s.
    const long long s = std::llround(bounded);
    if (s <= 0)
        return QStringLiteral("Same as yesterday");
    QString amount;
    if (s >= 3600)
        amount = length(bounded);
    else if (s >= 60)
        amount = s % 60 == 0 ? QString(QString::number(s / 60) + u'm')
                             : QString(QString::number(s / 60) + u"m " + QString::number(s % 60) + u's');
    else
        amount = QString::number(s) + u's';
    const QString direction = diff > 0 ? QStringLiteral(" longer") : QStringLiteral(" shorter");
    return amount + direction + u" than yesterday";
}

} // namespace kit::DaylightText
