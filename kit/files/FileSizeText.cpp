#include "kit/files/FileSizeText.h"

#include <QLocale>

#include <array>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// `bytes` in the largest of the first `unitCount` units of `base` that keeps the number below `base`, kilobytes with no
// decimals, megabytes with one and larger units with two, trailing zeros dropped.
QString byteCountText(double bytes, double base, std::size_t unitCount, const QLocale &locale)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const double magnitude = std::abs(bytes);
    if (magnitude < base)
        return locale.toString(bytes, 'f', 0) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    struct Unit {
        const char *name;
        int decimals;
    };
    static constexpr std::array<Unit, 6> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}, {"EB", 2}}};
    double value = bytes / base;
    std::size_t index = 0;
    while (index + 1 < std::min(unitCount, units.size()) && std::abs(std::round(value * std::pow(10, units[index].decimals)))
                                               / std::pow(10, units[index].decimals) >= base) {
        value /= base;
        ++index;
    }
    QString number = locale.toString(value, 'f', units[index].decimals);
    // "3.0 MB" reads as "3 MB".
    const QString point = locale.decimalPoint();
    if (number.contains(point)) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(point))
            number.chop(point.size());
    }
    return number + u' ' + QLatin1StringView(units[index].name);
}

} // namespace

QString fileSizeText(qint64 bytes)
{
    // Decimal units stop at petabytes.
    return fileSizeText(bytes, QLocale(QLocale::English, QLocale::UnitedStates));
}

QString fileSizeText(qint64 bytes, const QLocale &locale)
{
    return byteCountText(static_cast<double>(bytes), 1000, 5, locale);
}

QString memorySizeText(quint64 bytes, const QLocale &locale)
{
    // Counts beyond the largest signed 64-bit number are taken as that number.
    const quint64 bounded = std::min<quint64>(bytes, std::numeric_limits<qint64>::max());
    return byteCountText(static_cast<double>(bounded), 1024, 6, locale);
}

} // namespace kit
