/*
 * Reads a folder of power supplies and merges it into one Source. One pass over the entries sorts
 * them into adapters, whose online state and wattage are noted, and batteries, whose figures are
 * collected. The batteries are then reduced to one charge, one state and one pair of times. A
 * figure counts only if every battery has it, and each step falls back to a coarser figure when a
 * better one is missing. Unreadable files become empty text and so missing values.
 */
#include "kit/widgets/monitors/PowerSupplyFolder.h"

#include "kit/process/SmallFile.h"

#include <QDir>

#include <algorithm>
#include <cmath>
#include <vector>

namespace kit {

namespace {

// A value file holds one short line; anything longer is not one.
constexpr qsizetype longestSupplyValue = 256;

// Trimming removes the newline that ends a sysfs value; with it, comparisons such as the one with
// "Battery" would fail.
QString supplyText(const QString &file)
{
    return QString::fromUtf8(smallFileBytes(file, longestSupplyValue).value_or(QByteArray())).trimmed();
}

std::optional<double> supplyFigure(const QString &folder, const char *name)
{
    // Zero is a valid figure and passes; a negative one is treated as missing, so a driver that
    // reports a negative current gives no flow.
    const std::optional<qint64> value = PowerSupplyFolder::number(folder + u'/' + QLatin1String(name));
    if (!value || *value < 0)
        return std::nullopt;
    return double(*value);
}

struct SupplyBattery {
    QString status;
    std::optional<double> energyNow, energyFull, chargeNow, chargeFull, capacity, powerNow, currentNow;
    std::optional<double> timeToFull, timeToEmpty;
};

bool isPowerAdapter(const QString &type)
{
    return type == QLatin1String("Mains") || type.startsWith(QLatin1String("USB"));
}

// Whether a USB supply speaks Power Delivery, and so tells what it offers. Older kernels name it
// in the type ("USB_PD", "USB_PD_DRP"); the Type-C drivers (UCSI, TCPM) register a plain "USB"
// supply and list the kinds it may be in "usb_type", the one in use in brackets:
// "C [PD] PD_PPS".
bool isPowerDelivery(const QString &supply, const QString &type)
{
    if (type.startsWith(QLatin1String("USB_PD")))
        return true;
    if (type != QLatin1String("USB"))
        return false;
    // For "C [PD] PD_PPS" the brackets are at 2 and 5, so the slice is "PD". Without a bracket
    // pair the checks on open and close stop before slicing.
    const QString kinds = supplyText(supply + QStringLiteral("/usb_type"));
    const qsizetype open = kinds.indexOf(u'[');
    const qsizetype close = kinds.indexOf(u']', open + 1);
    return open >= 0 && close > open && QStringView(kinds).sliced(open + 1, close - open - 1).startsWith(u"PD");
}

// The sum of one figure of every battery, when every battery has it.
std::optional<double> batterySum(const std::vector<SupplyBattery> &batteries, std::optional<double> SupplyBattery::*figure)
{
    // One battery without the figure voids the sum, since a partial total would understate the
    // whole. An empty list would give 0, but read() returns before that can happen.
    double total = 0;
    for (const SupplyBattery &battery : batteries) {
        if (!(battery.*figure))
            return std::nullopt;
        total += *(battery.*figure);
    }
    return total;
}

// Minutes from seconds, none for a time the kernel does not give.
std::optional<qint64> supplyMinutes(std::optional<double> seconds)
{
    if (!seconds)
        return std::nullopt;
    return qint64(std::round(*seconds / 60));
}

} // namespace

std::optional<qint64> PowerSupplyFolder::number(const QString &file)
{
    // Text that is not a whole number, an empty file and a value beyond 64 bits all fail the
    // conversion and give none.
    bool ok = false;
    const qint64 value = supplyText(file).toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

MacBatteryStatus::Source PowerSupplyFolder::read(const QString &root)
{
    std::vector<SupplyBattery> batteries;
    bool anyAdapter = false;
    bool adapterOnline = false;
    std::optional<qint64> watts;
    const QDir folder(root);
    for (const QString &name : folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name)) {
        const QString supply = folder.filePath(name);
        const QString type = supplyText(supply + QStringLiteral("/type"));
        if (isPowerAdapter(type)) {
            // Noted even for an adapter that is offline: a listed adapter then decides the
            // plugged-in state instead of the battery's status.
            anyAdapter = true;
            if (number(supply + QStringLiteral("/online")).value_or(0) <= 0)
                continue;
            adapterOnline = true;
            // A USB Power Delivery adapter tells the most it offers: volts and amps, in millionths.
            if (isPowerDelivery(supply, type)) {
                // 20000000 and 3250000 give 20 V times 3.25 A, so 65 W. If several such adapters
                // are online, the last in name order with both figures sets the value.
                const std::optional<double> volts = supplyFigure(supply, "voltage_max");
                const std::optional<double> amps = supplyFigure(supply, "current_max");
                if (volts && amps)
                    watts = qint64(std::round(*volts / 1e6 * (*amps / 1e6)));
            }
            continue;
        }
        if (type != QLatin1String("Battery") || supplyText(supply + QStringLiteral("/scope")) == QLatin1String("Device"))
            continue;
        // A battery without a "present" file counts as present; only an explicit 0 leaves it out,
        // as for an empty bay.
        if (number(supply + QStringLiteral("/present")).value_or(1) == 0)
            continue;
        batteries.push_back({.status = supplyText(supply + QStringLiteral("/status")),
                             .energyNow = supplyFigure(supply, "energy_now"),
                             .energyFull = supplyFigure(supply, "energy_full"),
                             .chargeNow = supplyFigure(supply, "charge_now"),
                             .chargeFull = supplyFigure(supply, "charge_full"),
                             .capacity = supplyFigure(supply, "capacity"),
                             .powerNow = supplyFigure(supply, "power_now"),
                             .currentNow = supplyFigure(supply, "current_now"),
                             .timeToFull = supplyFigure(supply, "time_to_full_now"),
                             .timeToEmpty = supplyFigure(supply, "time_to_empty_now")});
    }

    MacBatteryStatus::Source source;
    // With no battery found, the machine is taken to run from an adapter, whatever the adapters
    // report.
    if (batteries.empty()) {
        source.isPluggedIn = true;
        return source;
    }
    source.hasBattery = true;
    const auto statusIs = [&batteries](QLatin1String status) {
        return std::any_of(batteries.begin(), batteries.end(), [status](const SupplyBattery &battery) { return battery.status == status; });
    };
    // One charging battery is enough for the whole to be charging, while charged needs every
    // battery to be "Full".
    source.isCharging = statusIs(QLatin1String("Charging"));
    source.isCharged = std::all_of(batteries.begin(), batteries.end(),
                                   [](const SupplyBattery &battery) { return battery.status == QLatin1String("Full"); });
    source.isPluggedIn = anyAdapter ? adapterOnline : !statusIs(QLatin1String("Discharging"));
    if (source.isPluggedIn)
        source.adapterWatts = watts;

    // The figures in use and what flows: energy (µWh) over power (µW), or charge (µAh) over
    // current (µA); both give hours.
    std::optional<double> now = batterySum(batteries, &SupplyBattery::energyNow);
    std::optional<double> full = batterySum(batteries, &SupplyBattery::energyFull);
    std::optional<double> flow = batterySum(batteries, &SupplyBattery::powerNow);
    // Capacity and flow switch to the charge figures together, because energy divided by current
    // would not give hours. One battery without energy figures moves the whole sum to charge.
    if (!now || !full) {
        now = batterySum(batteries, &SupplyBattery::chargeNow);
        full = batterySum(batteries, &SupplyBattery::chargeFull);
        flow = batterySum(batteries, &SupplyBattery::currentNow);
    }
    if (now && full) {
        source.currentCapacity = *now;
        source.maxCapacity = *full;
    } else if (const std::optional<double> capacities = batterySum(batteries, &SupplyBattery::capacity)) {
        // The mean gives each battery the same weight whatever its size: 80 and 40 give 60.
        source.currentCapacity = *capacities / double(batteries.size());
        source.maxCapacity = 100;
    } else {
        source.currentCapacity = 0;
        source.maxCapacity = 100;
    }

    const std::optional<qint64> toFull = supplyMinutes(batterySum(batteries, &SupplyBattery::timeToFull));
    const std::optional<qint64> toEmpty = supplyMinutes(batterySum(batteries, &SupplyBattery::timeToEmpty));
    // A flow of zero would divide by zero below, and a percentage alone has no matching flow, so
    // both leave the times to the kernel's figures or unset.
    const bool flowing = now && full && flow && *flow > 0;
    // With 30 Wh of 50 Wh and a flow of 15 W, the time to full is 20 / 15 * 60 = 80 minutes and
    // the time to empty 30 / 15 * 60 = 120. Charge above the full figure is held to 0 minutes,
    // since a negative time would read as still being worked out. Where neither source gives a
    // time, the default of -1 stays and says just that.
    if (toFull)
        source.timeToFull = *toFull;
    else if (flowing)
        source.timeToFull = qint64(std::round(std::max(*full - *now, 0.0) / *flow * 60));
    if (toEmpty)
        source.timeToEmpty = *toEmpty;
    else if (flowing)
        source.timeToEmpty = qint64(std::round(*now / *flow * 60));
    return source;
}

} // namespace kit
