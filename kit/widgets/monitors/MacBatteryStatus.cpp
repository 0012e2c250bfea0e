/*
 * Turns power-supply readings into a battery status and derives the texts, symbol and tone shown
 * for it. A reading enters through read(), which passes the folder's Source to from(); there the
 * percentage, the fully charged state and the times are settled. The display methods work from the
 * resulting fields alone, and the order of their checks decides which state wins. Values given to
 * make() skip the rules of from(), so these methods can also meet combinations that from() does
 * not yield.
 */
#include "kit/widgets/monitors/MacBatteryStatus.h"

#include "kit/widgets/monitors/PowerSupplyFolder.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// Zero and negative times become no value: 95 stays 95, -1 gives none. The cap is applied before
// the cast, since a larger number would not survive the conversion to int.
std::optional<int> batteryMinutes(qint64 minutes)
{
    return minutes > 0 ? std::optional<int>(int(std::min<qint64>(minutes, std::numeric_limits<int>::max()))) : std::nullopt;
}

} // namespace

MacBatteryStatus MacBatteryStatus::make(bool hasBattery, int percent, bool isCharging, bool isPluggedIn, bool isFullyCharged,
                                        std::optional<int> minutesToFull, std::optional<int> minutesToEmpty, bool isEstimating,
                                        bool isLowPowerMode, std::optional<int> adapterWatts)
{
    return {.hasBattery = hasBattery,
            .percent = std::clamp(percent, 0, 100),
            .isCharging = isCharging,
            .isPluggedIn = isPluggedIn,
            .isFullyCharged = isFullyCharged,
            .minutesToFull = minutesToFull,
            .minutesToEmpty = minutesToEmpty,
            .isEstimating = isEstimating,
            .isLowPowerMode = isLowPowerMode,
            .adapterWatts = adapterWatts};
}

MacBatteryStatus MacBatteryStatus::from(const Source &source, bool isLowPowerMode)
{
    MacBatteryStatus status{.isLowPowerMode = isLowPowerMode};
    // Without a battery, only the adapter state and Low Power Mode carry over; percent stays 0 and
    // the times stay empty.
    if (!source.hasBattery) {
        status.isPluggedIn = source.isPluggedIn;
        return status;
    }
    status.hasBattery = true;
    // A full capacity of zero or a figure that is not finite leaves percent at 0, which keeps a
    // division by zero and a NaN away from the cast to int. 43 of 50 gives 86; 52 of 50 gives 104,
    // held to 100.
    if (source.maxCapacity > 0 && std::isfinite(source.currentCapacity) && std::isfinite(source.maxCapacity)) {
        // std::round takes halves away from zero.
        const double percent = std::round(source.currentCapacity * 100 / source.maxCapacity);
        status.percent = int(std::clamp(percent, 0.0, 100.0));
    }
    status.isPluggedIn = source.isPluggedIn;
    status.isCharging = source.isCharging;
    if (status.isPluggedIn) {
        // The rounded percent counts here, so 199 of 200 (99.5, rounded to 100) is fully charged
        // on the adapter even if the source does not say so. It has to be settled before the time
        // to full, which a full battery does not get.
        status.isFullyCharged = source.isCharged || status.percent >= 100;
        if (status.isCharging && !status.isFullyCharged) {
            status.minutesToFull = batteryMinutes(source.timeToFull);
            // Only a negative time sets the estimating flag; a time of 0 gives neither minutes nor
            // the flag.
            status.isEstimating = source.timeToFull < 0;
        }
        if (source.adapterWatts && *source.adapterWatts > 0)
            status.adapterWatts = int(std::min<qint64>(*source.adapterWatts, std::numeric_limits<int>::max()));
    } else {
        status.minutesToEmpty = batteryMinutes(source.timeToEmpty);
        status.isEstimating = source.timeToEmpty < 0;
    }
    return status;
}

MacBatteryStatus MacBatteryStatus::read(const QString &root)
{
    return from(PowerSupplyFolder::read(root), false);
}

MacBatteryStatus::Tone MacBatteryStatus::tone() const
{
    // Low Power Mode outranks a low charge, and a low charge counts only off the adapter: 20
    // percent is low when unplugged, power when plugged in.
    if (isLowPowerMode)
        return Tone::lowPower;
    if (hasBattery && percent <= lowPercent && !isPluggedIn)
        return Tone::low;
    return isPluggedIn ? Tone::power : Tone::battery;
}

QString MacBatteryStatus::symbolName() const
{
    if (!hasBattery)
        return QStringLiteral("powerplug.fill");
    if (isCharging)
        return QStringLiteral("battery.100percent.bolt");
    if (isPluggedIn)
        return QStringLiteral("powerplug.fill");
    // The limits lie halfway between the symbols' steps of 25, rounded up: 62 shows the 50 percent
    // symbol, 63 the 75 percent one.
    if (percent >= 88)
        return QStringLiteral("battery.100percent");
    if (percent >= 63)
        return QStringLiteral("battery.75percent");
    if (percent >= 38)
        return QStringLiteral("battery.50percent");
    if (percent >= 13)
        return QStringLiteral("battery.25percent");
    return QStringLiteral("battery.0percent");
}

QString MacBatteryStatus::stateText() const
{
    if (!hasBattery)
        return QStringLiteral("Power adapter");
    if (isCharging && !isFullyCharged)
        return QStringLiteral("Charging");
    if (isPluggedIn && isFullyCharged)
        return QStringLiteral("Charged");
    if (isPluggedIn)
        return QStringLiteral("Not charging");
    // Checked before the charge, so an unplugged battery at 10 percent in this mode does not read
    // as low.
    if (isLowPowerMode)
        return QStringLiteral("Low Power Mode");
    if (percent < lowPercent + 1)
        return QStringLiteral("Low battery");
    return QStringLiteral("On battery");
}

std::optional<int> MacBatteryStatus::minutesLeft() const
{
    if (!hasBattery)
        return std::nullopt;
    if (isPluggedIn)
        return isCharging && !isFullyCharged ? minutesToFull : std::nullopt;
    return minutesToEmpty;
}

QString MacBatteryStatus::detailText(const QLocale &locale) const
{
    if (!hasBattery)
        return {};
    if (isPluggedIn && isFullyCharged)
        return QStringLiteral("Charged");
    if (isPluggedIn && !isCharging)
        return QStringLiteral("Not charging");
    const std::optional<int> minutes = minutesInQuestion();
    if (!minutes)
        return QStringLiteral("Calculating…");
    // A negative count can only come in through make() or a field set directly, and shows as 0:00.
    // The minutes are padded with the locale's own zero digit, so 65 reads 1:05.
    const int total = std::max(*minutes, 0);
    // The clock form of a duration, as in 1:35.
    const QString clock = locale.toString(total / 60) + u':' + locale.toString(total % 60).rightJustified(2, locale.zeroDigit().front());
    return isCharging ? QStringLiteral("Full in ") + clock : clock + QStringLiteral(" left");
}

std::optional<QString> MacBatteryStatus::timeText(const QLocale &locale) const
{
    if (!hasBattery || (isPluggedIn && isFullyCharged))
        return std::nullopt;
    if (isPluggedIn && !isCharging)
        return QStringLiteral("Holding at ") + locale.toString(percent) + u'%';
    const std::optional<int> minutes = minutesInQuestion();
    if (!minutes)
        return isCharging ? QStringLiteral("Working out time to full…") : QStringLiteral("Working out time left…");
    const int total = std::max(*minutes, 0);
    // Abbreviated units, a unit of value 0 left out.
    QString duration;
    if (total / 60 > 0)
        duration = locale.toString(total / 60) + u'h';
    // 95 gives "1h 35m" and 60 gives "1h". A total of 0 still writes "0m", as the duration would
    // otherwise be empty.
    if (total % 60 > 0 || total == 0)
        duration += (duration.isEmpty() ? QString() : QStringLiteral(" ")) + locale.toString(total % 60) + u'm';
    return isCharging ? QStringLiteral("Full in ") + duration : duration + QStringLiteral(" left");
}

bool MacBatteryStatus::isHolding() const
{
    return hasBattery && isPluggedIn && !isCharging && !isFullyCharged;
}

QString MacBatteryStatus::summary() const
{
    if (!hasBattery)
        return QStringLiteral("On power adapter");
    return QStringLiteral("Battery ") + QString::number(percent) + QStringLiteral("%, ") + stateText();
}

} // namespace kit
