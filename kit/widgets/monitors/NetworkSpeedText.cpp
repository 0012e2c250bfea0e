/*
 * Formats a byte rate as a value and a unit, and finds the top of a graph's scale. The unit is
 * chosen before rounding, with limits set so that the rounded text still fits it.
 */
#include "kit/widgets/monitors/NetworkSpeedText.h"

#include <algorithm>
#include <cmath>

namespace kit {

std::pair<QString, QString> NetworkSpeedText::parts(double bytesPerSecond, const QLocale &locale)
{
    // 1500 bytes per second becomes 1.5 KB/s.
    double value = std::isfinite(bytesPerSecond) && bytesPerSecond > 0 ? bytesPerSecond / 1000 : 0;
    QString unit = QStringLiteral("KB/s");
    // 999.5 would round to "1,000"; it reads as the next unit instead.
    if (value >= 999.5) {
        value /= 1000;
        unit = QStringLiteral("MB/s");
        // GB/s is the last unit, so larger rates simply grow in it.
        if (value >= 999.5) {
            value /= 1000;
            unit = QStringLiteral("GB/s");
        }
    }
    if (value < 0.05)
        return {QStringLiteral("0"), unit};
    // From 99.95 on, one decimal would print "100.0", so the decimal is dropped and 99.96 reads
    // "100".
    return {locale.toString(value, 'f', value < 99.95 ? 1 : 0), unit};
}

QString NetworkSpeedText::text(double bytesPerSecond, const QLocale &locale)
{
    const auto [value, unit] = parts(bytesPerSecond, locale);
    return value + u' ' + unit;
}

double NetworkGraphScale::top(const std::vector<std::vector<std::optional<double>>> &series)
{
    double top = floor;
    for (const auto &samples : series) {
        for (const std::optional<double> &sample : samples) {
            if (sample && std::isfinite(*sample))
                top = std::max(top, *sample);
        }
    }
    return top;
}

} // namespace kit
