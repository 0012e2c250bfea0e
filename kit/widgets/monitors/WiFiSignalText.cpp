/*
 * Grades a signal strength and formats Wi-Fi figures in the caller's locale. The quality word and
 * the weak test both follow from `bars`, so its thresholds alone decide all three.
 */
#include "kit/widgets/monitors/WiFiSignalText.h"

#include <algorithm>
#include <cmath>

namespace kit {

int WiFiSignalText::bars(int rssi)
{
    if (rssi > -56)
        return 4;
    if (rssi > -66)
        return 3;
    // This bound is inclusive, unlike the two above: -75 has 2 bars and -76 has 1, while -66
    // already falls to 2.
    if (rssi >= -75)
        return 2;
    return 1;
}

QString WiFiSignalText::quality(int rssi)
{
    switch (bars(rssi)) {
    case 4:
        return QStringLiteral("Excellent");
    case 3:
        return QStringLiteral("Good");
    case 2:
        return QStringLiteral("Fair");
    default:
        return QStringLiteral("Weak");
    }
}

bool WiFiSignalText::isWeak(int rssi)
{
    return bars(rssi) == 1;
}

QString WiFiSignalText::rssi(int rssi, const QLocale &locale)
{
    return locale.toString(rssi) + QStringLiteral(" dBm");
}

QString WiFiSignalText::signalToNoise(int rssi, int noise, const QLocale &locale)
{
    // Widened to 64 bits so that the subtraction cannot overflow. -60 over -90 gives 30; a signal
    // below the noise gives 0.
    return locale.toString(std::max(qint64(rssi) - qint64(noise), qint64(0))) + QStringLiteral(" dB");
}

QString WiFiSignalText::rate(double megabitsPerSecond, const QLocale &locale)
{
    if (megabitsPerSecond >= 1000) {
        // Rounds to tenths: 1201 gives 1.2, and 1960 gives 2, shown without a fraction.
        const double gigabits = std::round(megabitsPerSecond / 100) / 10;
        // One fraction digit, none when it would be 0.
        const int digits = gigabits == std::floor(gigabits) ? 0 : 1;
        return locale.toString(gigabits, 'f', digits) + QStringLiteral(" Gbps");
    }
    return locale.toString(std::round(megabitsPerSecond), 'f', 0) + QStringLiteral(" Mbps");
}

} // namespace kit
