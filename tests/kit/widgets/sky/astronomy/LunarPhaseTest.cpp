/*
 * Checks the phase of the Moon as an angle, 0 at new moon and 180 at full moon, and the dates of
 * those two events. at() turns a moment into the angle, from which the index, name, lit share and
 * direction follow. next() and previous() find the events on either side of a moment, one falling
 * exactly on it belonging to previous(), and daysUntil() turns the wait into calendar days. The
 * hemisphere is a separate matter, read from the latitudes of a time zone table.
 */
#include "kit/widgets/sky/astronomy/LunarPhase.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using kit::LunarPhase;
using Event = kit::LunarPhase::Event;

TEST(LunarPhaseTest, PhaseAnglesOfKnownNewAndFullMoons)
{
    const LunarPhase newMoon = LunarPhase::at(utcTime(2000, 1, 6, 18, 14));
    // The angle is still just short of a full turn here, so the new moon band must reach across
    // the jump from 360 to 0. The Moon gains about 12.2 degrees a day on the Sun, so the tolerance
    // of 0.02 is worth some two minutes.
    EXPECT_NEAR(newMoon.angle, 359.98, 0.02);
    EXPECT_EQ(newMoon.phaseIndex(), 0);
    EXPECT_EQ(newMoon.name(), u"New Moon");
    EXPECT_EQ(newMoon.symbolName(), u"moonphase.new.moon");
    EXPECT_TRUE(newMoon.angle >= 0 && newMoon.angle < 360);

    const LunarPhase fullMoon = LunarPhase::at(utcTime(2000, 1, 21, 4, 40));
    EXPECT_NEAR(fullMoon.angle, 180.08, 0.02);
    EXPECT_EQ(fullMoon.phaseIndex(), 4);
    EXPECT_EQ(fullMoon.name(), u"Full Moon");
    // Waning begins at 180 itself, and this angle is just past it.
    EXPECT_FALSE(fullMoon.isWaxing());
}

TEST(LunarPhaseTest, BandsIncludeTheirLowerBoundOnly)
{
    const struct {
        // The bands of the new moon, the quarters and the full moon reach 12.19 degrees to either
        // side of their centre, for example 90 - 12.19 = 77.81 to 102.19 for the first quarter;
        // the crescents and gibbous phases fill the gaps. The pairs around 12.19 and 347.81 differ
        // only in their last digits, so rounding a bound would fail here.
        double angle;
        int index;
        const char16_t *name;
    } rows[] = {
        {0, 0, u"New Moon"},
        {12.190749117535044, 0, u"New Moon"},
        {12.190749117535045, 1, u"Waxing Crescent"},
        {77.80925088246495, 2, u"First Quarter"},
        {102.19074911753505, 3, u"Waxing Gibbous"},
        {167.80925088246497, 4, u"Full Moon"},
        {192.19074911753503, 5, u"Waning Gibbous"},
        {257.80925088246494, 6, u"Last Quarter"},
        {282.19074911753506, 7, u"Waning Crescent"},
        {347.8092508824649, 7, u"Waning Crescent"},
        {347.80925088246494, 0, u"New Moon"},
        {359.999, 0, u"New Moon"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.angle);
        // The angle is set directly, without at(), so no normalisation touches these values.
        const LunarPhase phase{row.angle};
        EXPECT_EQ(phase.phaseIndex(), row.index);
        EXPECT_EQ(phase.name(), QString::fromUtf16(row.name));
    }
}

TEST(LunarPhaseTest, IlluminationAndWaxing)
{
    const struct {
        double angle;
        // The lit share is (1 - cos angle) / 2: at 45 degrees (1 - 0.7071) / 2 = 0.146, which the
        // percentage rounds to 15.
        double illumination;
        int percent;
        bool waxing;
    } rows[] = {
        {0, 0, 0, true}, {45, 0.14644660940672624, 15, true}, {90, 0.5, 50, true},
        {180, 1, 100, false}, {270, 0.5, 50, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.angle);
        const LunarPhase phase{row.angle};
        EXPECT_NEAR(phase.illumination(), row.illumination, 1e-12);
        EXPECT_EQ(phase.illuminationPercent(), row.percent);
        EXPECT_EQ(phase.isWaxing(), row.waxing);
    }
}

TEST(LunarPhaseTest, NormalisesIntoOneTurn)
{
    // Full turns are added or taken away: -90 + 360 = 270, and 725 - 720 = 5.
    EXPECT_EQ(LunarPhase::normalized(-90), 270);
    EXPECT_EQ(LunarPhase::normalized(725), 5);
    EXPECT_EQ(LunarPhase::normalized(360), 0);
    // Adding 360 to so small a negative number rounds to exactly 360, which lies outside the range
    // and has to become 0.
    EXPECT_EQ(LunarPhase::normalized(-1e-20), 0); // never 360
    EXPECT_EQ(LunarPhase::normalized(std::numeric_limits<double>::quiet_NaN()), 0);
    // An unusable moment therefore reads as a new moon, whereas next() and previous() return
    // nothing for it.
    EXPECT_EQ(LunarPhase::at(kit::Date{std::numeric_limits<double>::infinity()}).angle, 0);
}

// The events of December 2026, as published almanacs give them to the minute.
TEST(LunarPhaseTest, EventsOfDecember2026ToTheMinute)
{
    const kit::Date moment = utcTime(2026, 12, 12, 9, 0);
    const struct {
        // Filled while the array is built, and checked before use, since each search may come back
        // empty.
        std::optional<kit::Date> found;
        kit::Date published;
    } rows[] = {
        {LunarPhase::previous(Event::newMoon, moment), utcTime(2026, 12, 9, 0, 53)},
        {LunarPhase::next(Event::fullMoon, moment), utcTime(2026, 12, 24, 1, 29)},
        {LunarPhase::next(Event::newMoon, moment), utcTime(2027, 1, 7, 20, 26)},
        {LunarPhase::previous(Event::fullMoon, moment), utcTime(2026, 11, 24, 14, 54)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(skyText(row.published).toStdString());
        ASSERT_TRUE(row.found);
        // The result may fall on either side of the published minute, hence the absolute value.
        EXPECT_LT(std::fabs(row.found->secondsSince(row.published)), 60.0) << skyText(*row.found).toStdString();
    }
}

TEST(LunarPhaseTest, AnEventsOwnMomentIsItsPreviousAndNotItsNext)
{
    // Whole numbers of k are new moons counted from the one of 6 January 2000, and halves are full
    // moons: 333.5 months of 29.53 days are about 9848 days, which leads to 24 December 2026.
    const double k = 333.5; // the full moon of 2026-12-24
    // Julian day 2440587.5 is the start of 1970 in UTC, so the difference in days times 86400
    // gives Unix seconds.
    const kit::Date moment = kit::Date::fromUnixSeconds((LunarPhase::eventJulianDay(k) - 2440587.5) * 86400.0);
    const std::optional<kit::Date> previous = LunarPhase::previous(Event::fullMoon, moment);
    const std::optional<kit::Date> next = LunarPhase::next(Event::fullMoon, moment);
    ASSERT_TRUE(previous && next);
    // Exact equality holds only if previous() accepts an event at the moment itself and reaches it
    // without any rounding difference.
    EXPECT_EQ(*previous, moment);
    // The time between two full moons varies around 29.5 days, so the tolerance is more than half
    // a day.
    EXPECT_NEAR(next->secondsSince(moment) / 86400.0, 29.5, 0.6);
}

TEST(LunarPhaseTest, DaysUntilCountsCalendarDays)
{
    const auto calendar = skyCalendar("UTC");
    // The full moon falls at 01:29 on 24 December.
    EXPECT_EQ(LunarPhase::daysUntil(Event::fullMoon, utcTime(2026, 12, 23, 23, 0), *calendar), 1);
    EXPECT_EQ(LunarPhase::daysUntil(Event::fullMoon, utcTime(2026, 12, 24, 0, 30), *calendar), 0);
    EXPECT_EQ(LunarPhase::daysUntil(Event::fullMoon, utcTime(2026, 12, 12, 9, 0), *calendar), 12);
    EXPECT_EQ(LunarPhase::daysUntil(Event::fullMoon, kit::Date{std::nan("")}, *calendar), 0);
}

TEST(LunarPhaseTest, HemisphereFromTheZoneTable)
{
    const struct {
        const char *zone;
        bool south;
    } rows[] = {{"Australia/Sydney", true}, {"Europe/Paris", false}, {"UTC", false}, {"Pacific/Apia", true}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.zone);
        EXPECT_EQ(LunarPhase::isSouthernHemisphere(*skyZone(row.zone)), row.south);
        // A table that cannot be read counts as north, even for Sydney, and so does a folder given
        // in its place.
        EXPECT_FALSE(LunarPhase::isSouthernHemisphere(*skyZone(row.zone), testenv::home() + u"/no-zone.tab"));
        EXPECT_FALSE(LunarPhase::isSouthernHemisphere(*skyZone(row.zone), testenv::home())); // a folder
    }

    // A table of the same layout: comments, empty fields between tabs, a short line.
    const QString table = testenv::freshFolder() + u"/zone.tab";
    // The comment and the line without a zone must be passed over. The AQ row matches only if
    // empty fields are dropped, which puts -7750 in the place of the coordinates; otherwise the FR
    // row after it would answer north.
    ASSERT_TRUE(testenv::writeFile(table, "# comment\tX\tEurope/Paris\n"
                                          "FR\t+4852+00220\n"
                                          "\n"
                                          "AQ\t\t-7750+16636\tEurope/Paris\n"
                                          "FR\t+4852+00220\tEurope/Paris\n"));
    // The first row naming the zone decides, so the southern latitude wins over the northern one
    // further down.
    EXPECT_TRUE(LunarPhase::isSouthernHemisphere(*skyZone("Europe/Paris"), table));
    EXPECT_FALSE(LunarPhase::isSouthernHemisphere(*skyZone("Europe/Oslo"), table));
}

TEST(LunarPhaseTest, EventsFromRawValues)
{
    // The raw value is the fraction of k that marks the event, 0 for new and 0.5 for full. Both
    // zeros compare equal, and anything else, NaN included, gives nothing.
    EXPECT_EQ(LunarPhase::eventFromRawValue(0.0), Event::newMoon);
    EXPECT_EQ(LunarPhase::eventFromRawValue(-0.0), Event::newMoon);
    EXPECT_EQ(LunarPhase::eventFromRawValue(0.5), Event::fullMoon);
    EXPECT_EQ(LunarPhase::eventFromRawValue(0.25), std::nullopt);
    EXPECT_EQ(LunarPhase::eventFromRawValue(std::nan("")), std::nullopt);
}

TEST(LunarPhaseTest, UnusableAndFarMoments)
{
    for (const double seconds : {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(LunarPhase::next(Event::newMoon, kit::Date{seconds}), std::nullopt);
        EXPECT_EQ(LunarPhase::previous(Event::fullMoon, kit::Date{seconds}), std::nullopt);
    }
    for (const kit::Date moment : {utcTime(1, 1, 1), utcTime(9999, 12, 31, 23, 59)}) {
        SCOPED_TRACE(moment.secondsSinceReference);
        const std::optional<kit::Date> next = LunarPhase::next(Event::fullMoon, moment);
        const std::optional<kit::Date> previous = LunarPhase::previous(Event::newMoon, moment);
        ASSERT_TRUE(next && previous);
        EXPECT_GT(*next, moment);
        // No lunar month lasts 30 days, so this bound shows that the nearest event was found and
        // not the one after it, even thousands of years away from 2000.
        EXPECT_LT(next->secondsSince(moment), 30 * 86400.0);
        // Equality is allowed here but not for next(), the same rule as for an event's own moment.
        EXPECT_LE(*previous, moment);
        EXPECT_LT(moment.secondsSince(*previous), 30 * 86400.0);
    }
}
