#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/stats/SystemStatsProbe.h"

#include <QString>

#include <optional>
#include <utility>

class QLocale;

namespace kit {

struct LocalCalendar;

// How the summary of the machine's health reads: a widget turns it into a colour.
enum class MacHealthLevel { calm = 0, raised = 1, high = 2 };

std::optional<MacHealthLevel> macHealthLevel(int rawValue);

// How hot the machine runs, from its thermal zones.
enum class MacHeat { normal = 0, fair = 1, serious = 2, critical = 3 };

// The case of a raw value 0…3, or nothing.
std::optional<MacHeat> macHeat(int rawValue);
// A thermal state's raw value as a heat; an unknown state counts as normal.
MacHeat macHeatOfThermalState(int state);
QString macHeatTitle(MacHeat heat);
MacHealthLevel macHeatLevel(MacHeat heat);

// One health reading.
struct MacHealthReading {
    std::optional<Date> bootTime;
    MacHeat heat = MacHeat::normal;
    SystemStatsPressure pressure = SystemStatsPressure::normal;
    std::optional<quint64> memoryUsed;
    quint64 memoryTotal = 0;
    quint64 swapUsed = 0;

    friend bool operator==(const MacHealthReading &, const MacHealthReading &) = default;
};

// Reads the machine's health under a root folder ("/" on a running system): memory through a
// statistics probe of its own, the boot time from /proc/stat and the heat from the thermal
// zones of /sys against their trip points. Every reading is made when asked, on the caller's
// thread; nothing fails, each missing fact falls back on its own.
class MacHealthProbe final {
public:
    explicit MacHealthProbe(QString root = QStringLiteral("/"));

    MacHealthReading read() const;
    std::optional<Date> bootTime() const;
    // A zone at or above a critical or hot trip is critical, at or above a passive one serious,
    // within 10 °C below a passive one fair.
    MacHeat heat() const;

private:
    QString m_root;
    SystemStatsProbe m_stats;
};

// The health widget's texts.
namespace MacHealthText {

std::pair<QString, MacHealthLevel> summary(MacHeat heat, SystemStatsPressure pressure, bool swapping);
QString pressure(SystemStatsPressure pressure);
// "5.4 of 16 GB", in binary gigabytes.
QString memory(quint64 used, quint64 total, const QLocale &locale);
QString swap(quint64 bytes, const QLocale &locale);
// Days and hours from a day on, else hours and minutes, abbreviated, zero units left out.
QString uptime(double seconds, const QLocale &locale);
// The weekday and time within six days of now, else the day and month.
QString bootTime(Date boot, Date now, const QLocale &locale, const LocalCalendar &calendar);

} // namespace MacHealthText

} // namespace kit
