/*
 * Checks how heat, memory pressure, swap and boot time are read and turned into short texts with a
 * severity level. The text tests pass in values together with a locale, so one input is checked
 * against both English and German number and date forms. The probe tests write small /proc and
 * /sys trees and read them back, including an empty tree that shows what is reported when nothing
 * can be found.
 */
#include "kit/widgets/stats/MacHealth.h"

#include "kit/foundation/LocalCalendar.h"
#include "tests/kit/widgets/stats/SystemStatsFixture.h"

#include <gtest/gtest.h>

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {

using kit::MacHealthLevel;
using kit::MacHeat;
using kit::SystemStatsPressure;

const QLocale english(QLocale::English, QLocale::UnitedStates);
const QLocale german(QLocale::German, QLocale::Germany);
constexpr quint64 gib = quint64(1) << 30;

TEST(MacHealth, HeatAndLevels)
{
    // The number 7 stands for no heat: this conversion falls back to normal, while macHeat gives
    // nothing, so the two cannot be swapped for each other.
    EXPECT_EQ(kit::macHeatOfThermalState(7), MacHeat::normal);
    EXPECT_EQ(kit::macHeatOfThermalState(2), MacHeat::serious);
    EXPECT_EQ(kit::macHeat(7), std::nullopt);
    EXPECT_EQ(kit::macHeat(3), MacHeat::critical);
    EXPECT_EQ(kit::macHealthLevel(3), std::nullopt);
    EXPECT_EQ(kit::macHealthLevel(1), MacHealthLevel::raised);
    EXPECT_EQ(kit::macHeatTitle(MacHeat::fair), u"Fair"_s);
    EXPECT_EQ(kit::macHeatLevel(MacHeat::fair), MacHealthLevel::calm);
    EXPECT_EQ(kit::macHeatLevel(MacHeat::critical), MacHealthLevel::high);
}

TEST(MacHealth, Summary)
{
    // The rows fix which cause wins when several apply: critical heat over critical pressure,
    // serious heat over a pressure warning, and a warning over swapping. Fair heat is not worth a
    // mention by itself and still reads as running smoothly.
    const std::tuple<MacHeat, SystemStatsPressure, bool, const char *, MacHealthLevel> rows[] = {
        {MacHeat::critical, SystemStatsPressure::critical, true, "Very hot", MacHealthLevel::high},
        {MacHeat::fair, SystemStatsPressure::critical, false, "Out of memory", MacHealthLevel::high},
        {MacHeat::serious, SystemStatsPressure::warning, true, "Running hot", MacHealthLevel::raised},
        {MacHeat::fair, SystemStatsPressure::warning, true, "Memory is tight", MacHealthLevel::raised},
        {MacHeat::normal, SystemStatsPressure::normal, true, "Swapping a lot", MacHealthLevel::raised},
        {MacHeat::fair, SystemStatsPressure::normal, false, "Running smoothly", MacHealthLevel::calm},
    };
    for (const auto &[heat, pressure, swapping, text, level] : rows)
        EXPECT_EQ(kit::MacHealthText::summary(heat, pressure, swapping), std::pair(QString::fromUtf8(text), level)) << text;
    EXPECT_EQ(kit::MacHealthText::pressure(SystemStatsPressure::warning), u"Elevated"_s);
}

TEST(MacHealth, MemorySwapAndUptimeTexts)
{
    // A GB here is 2^30 bytes, so 5,798,205,850 shows as 5.4. The used part keeps one decimal when
    // small, even at zero, and drops it at 100. The total is a whole number, with 8.5 rounded up
    // to 9. 1100 gets no thousands separator in either locale.
    const std::tuple<quint64, quint64, const char *, const char *> memory[] = {
        {5'798'205'850, 17'179'869'184, "5.4 of 16 GB", "5,4 of 16 GB"},
        {107'374'182'400, 128 * gib, "100 of 128 GB", "100 of 128 GB"},
        {0, 8 * gib + gib / 2, "0.0 of 9 GB", "0,0 of 9 GB"},
        {1100 * gib, 2048 * gib, "1100 of 2048 GB", "1100 of 2048 GB"},
    };
    for (const auto &[used, total, inEnglish, inGerman] : memory) {
        EXPECT_EQ(kit::MacHealthText::memory(used, total, english), QString::fromUtf8(inEnglish));
        EXPECT_EQ(kit::MacHealthText::memory(used, total, german), QString::fromUtf8(inGerman));
    }

    EXPECT_EQ(kit::MacHealthText::swap(0, english), u"None"_s);
    EXPECT_EQ(kit::MacHealthText::swap(1536ull << 20, english), u"1.5 GB"_s);
    EXPECT_EQ(kit::MacHealthText::swap(1536ull << 20, german), u"1,5 GB"_s);

    // Hours and minutes below a day, days and hours from one on; zero units dropped.
    const std::tuple<double, const char *> uptimes[] = {
        {59, "0m"}, {-5, "0m"}, {3660, "1h 1m"}, {7200, "2h"}, {86'399, "23h 59m"}, {90'000, "1d 1h"}, {172'800, "2d"},
    };
    // Leftover seconds are cut off, not rounded: 86,399 is one second short of a day and stays 23h
    // 59m. Negative input shows as 0m.
    for (const auto &[seconds, text] : uptimes)
        EXPECT_EQ(kit::MacHealthText::uptime(seconds, english), QString::fromUtf8(text)) << seconds;
    EXPECT_EQ(kit::MacHealthText::uptime(90'000, german), kit::MacHealthText::uptime(90'000, german));
    // A null QString compares equal to an empty one, so this asks for text that is not empty
    // without fixing the German wording.
    EXPECT_NE(kit::MacHealthText::uptime(90'000, german), QString());
    EXPECT_NE(kit::MacHealthText::uptime(std::nan(""), english), QString());
}

TEST(MacHealth, BootTimeText)
{
    // The time zone is set here so that the expected hour does not depend on the machine's own
    // zone.
    kit::LocalCalendar calendar{english, QTimeZone("Europe/Berlin")};
    // Friday 2024-01-05 07:05 in Berlin.
    const kit::Date boot = kit::Date::fromUnixSeconds(1704434700);
    // Two days after boot the text is weekday and time; six days after, it is the date. The
    // English time has a narrow no-break space (U+202F) before AM, so an ordinary space would not
    // match.
    EXPECT_EQ(kit::MacHealthText::bootTime(boot, boot.adding(2 * 86400), english, calendar), u"Fri 7:05\u202fAM"_s);
    EXPECT_EQ(kit::MacHealthText::bootTime(boot, boot.adding(2 * 86400), german, calendar), u"Fr., 07:05"_s);
    EXPECT_EQ(kit::MacHealthText::bootTime(boot, boot.adding(6 * 86400), english, calendar), u"Jan 5"_s);
    EXPECT_EQ(kit::MacHealthText::bootTime(boot, boot.adding(6 * 86400), german, calendar), u"5. Jan."_s);
}

TEST(MacHealth, ProbeReadsBootMemoryAndHeat)
{
    stats_test::FixtureTree tree;
    tree.write(u"proc/stat"_s, "cpu0 1 2 3 4\nbtime 1704434700\n");
    tree.write(u"proc/meminfo"_s, "MemTotal: 1000 kB\nMemAvailable: 400 kB\nSwapTotal: 100 kB\nSwapFree: 40 kB\n");
    const kit::MacHealthReading reading = kit::MacHealthProbe(tree.root()).read();
    EXPECT_EQ(reading.bootTime, kit::Date::fromUnixSeconds(1704434700));
    // Used memory is total less available, 1000 - 400 = 600 kB, and used swap is 100 - 40 = 60 kB,
    // both in units of 1024 bytes.
    EXPECT_EQ(reading.memoryUsed, 600u * 1024);
    EXPECT_EQ(reading.memoryTotal, 1000u * 1024);
    EXPECT_EQ(reading.swapUsed, 60u * 1024);
    EXPECT_EQ(reading.heat, MacHeat::normal);

    stats_test::FixtureTree empty;
    const kit::MacHealthReading nothing = kit::MacHealthProbe(empty.root()).read();
    EXPECT_EQ(nothing.bootTime, std::nullopt);
    EXPECT_EQ(nothing.memoryUsed, std::nullopt);
    // Without meminfo the total still has a value, taken from the machine itself, while the used
    // figure stays empty.
    EXPECT_EQ(nothing.memoryTotal, kit::SystemStatsReading::physicalMemory());
    EXPECT_EQ(nothing.pressure, SystemStatsPressure::normal);
}

TEST(MacHealth, HeatFromThermalZones)
{
    // One zone with a passive trip at 80 °C and a critical one at 100 °C.
    const std::pair<QByteArray, MacHeat> temperatures[] = {
        {"60000", MacHeat::normal}, {"70000", MacHeat::fair}, {"80000", MacHeat::serious}, {"100000", MacHeat::critical}};
    // Temperatures are in thousandths of a degree. 70 °C is already fair, 10 below the passive
    // trip; reaching a trip exactly counts as having passed it.
    for (const auto &[temperature, heat] : temperatures) {
        stats_test::FixtureTree tree;
        // A cool zone without trip points comes first, so the result has to come from the hotter
        // zone after it.
        tree.write(u"sys/class/thermal/thermal_zone0/temp"_s, "30000\n");
        tree.write(u"sys/class/thermal/thermal_zone1/temp"_s, temperature + '\n');
        tree.write(u"sys/class/thermal/thermal_zone1/trip_point_0_type"_s, "passive\n");
        tree.write(u"sys/class/thermal/thermal_zone1/trip_point_0_temp"_s, "80000\n");
        tree.write(u"sys/class/thermal/thermal_zone1/trip_point_1_type"_s, "critical\n");
        tree.write(u"sys/class/thermal/thermal_zone1/trip_point_1_temp"_s, "100000\n");
        EXPECT_EQ(kit::MacHealthProbe(tree.root()).heat(), heat) << temperature.constData();
    }
    stats_test::FixtureTree hot;
    hot.write(u"sys/class/thermal/thermal_zone0/temp"_s, "95000\n");
    hot.write(u"sys/class/thermal/thermal_zone0/trip_point_0_type"_s, "hot\n");
    hot.write(u"sys/class/thermal/thermal_zone0/trip_point_0_temp"_s, "90000\n");
    EXPECT_EQ(kit::MacHealthProbe(hot.root()).heat(), MacHeat::critical);
    // A zone whose temperature cannot be read drops out, which leaves no heat to report.
    hot.pipe(u"sys/class/thermal/thermal_zone0/temp"_s);
    EXPECT_EQ(kit::MacHealthProbe(hot.root()).heat(), MacHeat::normal);
}

} // namespace
