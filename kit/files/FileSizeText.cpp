#include "kit/files/FileSizeText.h"

#include <QLocale>

#include <array>
#include <cmath>

namespace kit {

QString fileSizeText(qint64 bytes)
{
    if (bytes == 0)
        return QStringLiteral("Zero KB");
    const double magnitude = std::abs(static_cast<double>(bytes));
    if (magnitude < 1000)
        return QString::number(bytes) + (magnitude == 1 ? QStringLiteral(" byte") : QStringLiteral(" bytes"));

    struct Unit {
        const char *name;
        int decimals;
    };
    static constexpr std::array<Unit, 5> units{{{"KB", 0}, {"MB", 1}, {"GB", 2}, {"TB", 2}, {"PB", 2}}};
    double value = static_cast<double>(bytes) / 1000.0;
    std::size_t index = 0;
    while (index + 1 < units.size() && std::abs(std::round(value * std::pow(10, units[index].decimals)))
                                               / std::pow(10, units[index].decimals) >= 1000.0) {
        value /= 1000.0;
        ++index;
    }
    const QLocale locale(QLocale::English, QLocale::UnitedStates);
    QString number = locale.toString(value, 'f', units[index].decimals);
    // "3.0 MB" reads as "3 MB".
    if (number.contains(u'.')) {
        while (number.endsWith(u'0'))
            number.chop(1);
        if (number.endsWith(u'.'))
            number.chop(1);
    }
    return number + u' ' + QLatin1StringView(units[index].name);
}

} // namespace kit
