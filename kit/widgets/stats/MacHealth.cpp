/*
 * Gathers boot time, heat and memory figures into one reading and turns such figures into short
 * texts for display. The probe reads the boot time and thermal zones itself and leaves memory to
 * its statistics probe, each independently, so one missing source does not spoil the others. The
 * text functions keep no state and take the locale, and where needed the current time, from the
 * caller. Heat and memory pressure meet in the summary, where the order of the tests decides which
 * problem is named.
 */
#include "kit/widgets/stats/MacHealth.h"

#include "kit/files/FileSizeText.h"
#include "kit/foundation/IcuText.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/process/ProcFile.h"
#include "kit/widgets/stats/ProcNumbers.h"

#include <QDir>
#include <QFile>
#include <QLocale>

#include <unicode/measfmt.h>
#include <unicode/measunit.h>
#include <unicode/measure.h>

#include <array>
#include <charconv>
#include <cmath>
#include <vector>

namespace kit {

namespace {

// The thermal zones' trip points within this many millidegrees below a passive trip.
constexpr qint64 fairMargin = 10'000;
constexpr double gibibyte = 1073741824.0;

} // namespace

std::optional<MacHealthLevel> macHealthLevel(int rawValue)
{
    // The range is checked before the cast, so no value outside the enum's cases can come out.
    return rawValue >= 0 && rawValue <= 2 ? std::optional(static_cast<MacHealthLevel>(rawValue)) : std::nullopt;
}

std::optional<MacHeat> macHeat(int rawValue)
{
    return rawValue >= 0 && rawValue <= 3 ? std::optional(static_cast<MacHeat>(rawValue)) : std::nullopt;
}

MacHeat macHeatOfThermalState(int state)
{
    return macHeat(state).value_or(MacHeat::normal);
}

QString macHeatTitle(MacHeat heat)
{
    // Indexed by the enum's raw value, so the order here must stay that of MacHeat.
    static constexpr std::array<const char *, 4> titles{"Normal", "Fair", "Serious", "Critical"};
    return QString::fromLatin1(titles[static_cast<std::size_t>(heat)]);
}

MacHealthLevel macHeatLevel(MacHeat heat)
{
    switch (heat) {
    case MacHeat::serious:
        return MacHealthLevel::raised;
    case MacHeat::critical:
        return MacHealthLevel::high;
    // Fair heat is still calm, like normal.
    default:
        return MacHealthLevel::calm;
    }
}

// m_stats is built from m_root, not from the parameter, which has been moved from by then. This
// relies on m_root being declared first in the class.
MacHealthProbe::MacHealthProbe(QString root) : m_root(std::move(root)), m_stats(m_root) {}

std::optional<Date> MacHealthProbe::bootTime() const
{
    const QByteArray stat = readProcFile(QFile::encodeName(m_root) + "/proc/stat", 4 * 1024 * 1024);
    for (const QByteArray &line : stat.split('\n')) {
        if (!line.startsWith("btime "))
            continue;
        // Skips the six characters of "btime ". A value that is malformed or not positive is
        // passed over and the search goes on.
        const auto seconds = procNumber<qint64>(QByteArrayView(line).sliced(6));
        if (seconds && *seconds > 0)
            return Date::fromUnixSeconds(static_cast<double>(*seconds));
    }
    return std::nullopt;
}

MacHeat MacHealthProbe::heat() const
{
    const QString zones = m_root + QStringLiteral("/sys/class/thermal");
    MacHeat worst = MacHeat::normal;
    // Without any zone the loop does not run and the heat stays normal.
    for (const QString &zone : QDir(zones).entryList({QStringLiteral("thermal_zone*")}, QDir::Dirs | QDir::System)) {
        const QByteArray folder = QFile::encodeName(zones + u'/' + zone) + '/';
        const auto temperature = procNumber<qint64>(readProcFile(folder + "temp", 64));
        // A zone whose temperature cannot be read says nothing about the heat and leaves the
        // others to decide.
        if (!temperature)
            continue;
        MacHeat heat = MacHeat::normal;
        // Trip points are numbered from 0; a zone has a handful.
        for (int trip = 0; trip < 64; ++trip) {
            const QByteArray prefix = folder + "trip_point_" + QByteArray::number(trip);
            const QByteArray type = readProcFile(prefix + "_type", 64).trimmed();
            // The first number without a type ends the zone's list.
            if (type.isEmpty())
                break;
            const auto limit = procNumber<qint64>(readProcFile(prefix + "_temp", 64));
            // A trip at zero or below is one the firmware left unset.
            if (!limit || *limit <= 0)
                continue;
            // The order matters: serious is tested before fair, whose range includes it. With a
            // passive trip at 95,000, a zone at 86,000 is fair and one at 95,000 serious. The
            // maximum below keeps a later, milder trip from lowering the result.
            if ((type == "critical" || type == "hot") && *temperature >= *limit)
                heat = MacHeat::critical;
            else if (type == "passive" && *temperature >= *limit)
                heat = std::max(heat, MacHeat::serious);
            else if (type == "passive" && *temperature >= *limit - fairMargin)
                heat = std::max(heat, MacHeat::fair);
        }
        worst = std::max(worst, heat);
    }
    return worst;
}

MacHealthReading MacHealthProbe::read() const
{
    MacHealthReading reading;
    reading.bootTime = bootTime();
    reading.heat = heat();
    if (const auto memory = m_stats.memory()) {
        reading.memoryUsed = memory->used;
        reading.memoryTotal = memory->total;
        reading.pressure = memory->pressure;
        reading.swapUsed = memory->swapUsed;
    } else {
        // The total can still be had without the memory figures; memoryUsed stays absent, so the
        // use reads as unknown and not as zero.
        reading.memoryTotal = SystemStatsReading::physicalMemory();
    }
    return reading;
}

namespace MacHealthText {

std::pair<QString, MacHealthLevel> summary(MacHeat heat, SystemStatsPressure pressure, bool swapping)
{
    // Both high cases come before the raised ones, and heat before memory within a level. Serious
    // heat with critical pressure therefore reads "Out of memory", not "Running hot".
    if (heat == MacHeat::critical)
        return {QStringLiteral("Very hot"), MacHealthLevel::high};
    if (pressure == SystemStatsPressure::critical)
        return {QStringLiteral("Out of memory"), MacHealthLevel::high};
    if (heat == MacHeat::serious)
        return {QStringLiteral("Running hot"), MacHealthLevel::raised};
    if (pressure == SystemStatsPressure::warning)
        return {QStringLiteral("Memory is tight"), MacHealthLevel::raised};
    if (swapping)
        return {QStringLiteral("Swapping a lot"), MacHealthLevel::raised};
    return {QStringLiteral("Running smoothly"), MacHealthLevel::calm};
}

QString pressure(SystemStatsPressure pressure)
{
    switch (pressure) {
    case SystemStatsPressure::warning:
        return QStringLiteral("Elevated");
    case SystemStatsPressure::critical:
        return QStringLiteral("Critical");
    default:
        return QStringLiteral("Normal");
    }
}

QString memory(quint64 used, quint64 total, const QLocale &locale)
{
    const double usedGB = static_cast<double>(used) / gibibyte;
    // Rounded to whole units because the kernel reports somewhat less than the installed memory:
    // 15.6 is shown as 16.
    const double totalGB = std::round(static_cast<double>(total) / gibibyte);
    QLocale plain = locale;
    plain.setNumberOptions(QLocale::OmitGroupSeparator);
    // From 99.95 on, one decimal would round to "100.0", so the decimal is dropped there: 99.94
    // gives "99.9" and 99.96 gives "100".
    return plain.toString(usedGB, 'f', usedGB < 99.95 ? 1 : 0) + QStringLiteral(" of ") + plain.toString(totalGB, 'f', 0)
           + QStringLiteral(" GB");
}

QString swap(quint64 bytes, const QLocale &locale)
{
    return bytes == 0 ? QStringLiteral("None") : memorySizeText(bytes, locale);
}

QString uptime(double seconds, const QLocale &locale)
{
    // Less than a minute, negative, NaN and infinite all become 0. The cap keeps the cast defined,
    // as a double beyond the integer's range must not be converted.
    const qint64 whole = seconds >= 60 && std::isfinite(seconds) ? static_cast<qint64>(std::min(seconds, 1e15)) : 0;
    const bool inDays = whole >= 86'400;
    // 93,600 s is 26 hours and becomes 1 day and 2 hours; 5,400 s becomes 1 hour and 30 minutes.
    // Minutes are dropped once days are shown.
    const qint64 large = inDays ? whole / 86'400 : whole / 3600;
    const qint64 small = inDays ? (whole % 86'400) / 3600 : (whole % 3600) / 60;
    UErrorCode status = U_ZERO_ERROR;
    const icu::MeasureFormat format(icuLocale(locale), UMEASFMT_WIDTH_NARROW, status);
    std::vector<icu::Measure> shown;
    if (large != 0)
        shown.emplace_back(icu::Formattable(static_cast<double>(large)),
                           inDays ? icu::MeasureUnit::createDay(status) : icu::MeasureUnit::createHour(status), status);
    // Zero units are left out; nothing left is written as zero of the smaller unit.
    if (small != 0 || shown.empty())
        shown.emplace_back(icu::Formattable(static_cast<double>(small)),
                           inDays ? icu::MeasureUnit::createHour(status) : icu::MeasureUnit::createMinute(status), status);
    // All the ICU calls above share this status, so one check covers them; a failure gives an
    // empty text.
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString text;
    icu::FieldPosition position;
    format.formatMeasures(shown.data(), static_cast<int32_t>(shown.size()), text, position, status);
    return U_SUCCESS(status) ? fromIcu(text) : QString();
}

QString bootTime(Date boot, Date now, const QLocale &locale, const LocalCalendar &calendar)
{
    // Works on a copy, so the caller's calendar keeps its own locale.
    LocalCalendar inLocale = calendar;
    inLocale.locale = locale;
    // 518,400 s is six days. A week back the weekday would be the same as today's and could
    // mislead. A boot time after now gives a negative difference and counts as recent.
    const bool recent = now.secondsSince(boot) < 518'400;
    return inLocale.format(boot, recent ? QStringLiteral("EEEjmm") : QStringLiteral("dMMM"));
}

} // namespace MacHealthText

} // namespace kit
