#pragma once

#include "kit/foundation/EnumNames.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace kit {

// The computer's own battery and power adapter as a battery widget shows them: charge, charging
// and adapter state, the time to full or to empty, Low Power Mode (the power-saver profile) and
// the adapter's rating, with the texts, symbol and colour tone that follow from them.
struct MacBatteryStatus {
    enum class Tone { lowPower, low, power, battery };

    // What the power supplies report, before the rules of a status are applied. Times are in
    // minutes; a negative time is one the system is still working out.
    struct Source {
        bool hasBattery = false;
        // Charge now and when full, in any one unit.
        double currentCapacity = 0;
        double maxCapacity = 100;
        bool isPluggedIn = true;
        bool isCharging = false;
        bool isCharged = false;
        qint64 timeToFull = -1;
        qint64 timeToEmpty = -1;
        std::optional<qint64> adapterWatts;
    };

    bool hasBattery = false;
    int percent = 0;
    bool isCharging = false;
    bool isPluggedIn = false;
    bool isFullyCharged = false;
    std::optional<int> minutesToFull;
    std::optional<int> minutesToEmpty;
    bool isEstimating = false;
    bool isLowPowerMode = false;
    std::optional<int> adapterWatts;

    bool operator==(const MacBatteryStatus &) const = default;

    static constexpr int lowPercent = 20;

    // Every field as given, except `percent`, which is held to 0...100.
    static MacBatteryStatus make(bool hasBattery, int percent, bool isCharging, bool isPluggedIn, bool isFullyCharged,
                                 std::optional<int> minutesToFull, std::optional<int> minutesToEmpty, bool isEstimating,
                                 bool isLowPowerMode, std::optional<int> adapterWatts);

    // The status a source reading shows.
    static MacBatteryStatus from(const Source &source, bool isLowPowerMode);
    // Reads the power supplies under `root` (/sys/class/power_supply); Low Power Mode is not
    // among them, so it is false here and set by whoever knows it.
    static MacBatteryStatus read(const QString &root = QStringLiteral("/sys/class/power_supply"));

    Tone tone() const;
    QString symbolName() const;
    QString stateText() const;
    std::optional<int> minutesLeft() const;
    QString detailText(const QLocale &locale) const;
    std::optional<QString> timeText(const QLocale &locale) const;
    bool isHolding() const;
    QString summary() const;

private:
    std::optional<int> minutesInQuestion() const { return isPluggedIn ? minutesToFull : minutesToEmpty; }
};

template <>
struct EnumNames<MacBatteryStatus::Tone> {
    static constexpr std::array<std::string_view, 4> names{"lowPower", "low", "power", "battery"};
};

} // namespace kit
