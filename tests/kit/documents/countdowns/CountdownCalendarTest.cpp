/*
 * Checks the calendar arithmetic behind countdowns: wording a day count, counting days between two
 * moments in a time zone, and finding the next New Year or yearly occurrence. Label cases run from
 * a table; the others use fixed Berlin moments near midnight, clock changes and a leap day. Dates
 * that are not finite numbers must give defined results too.
 */
#include "kit/documents/countdowns/CountdownCalendar.h"

#include "tests/kit/documents/common/BerlinDays.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::CountdownCalendar;

struct LabelRow {
    const char *name;
    qint64 days;
    QString label;
};

// The last row has a magnitude one larger than qint64 can hold as a positive number, so its label
// stops at the maximum, ending in 807 rather than 808.
const LabelRow labelRows[] = {
    {"today", 0, u"Today"_s},
    {"tomorrow", 1, u"Tomorrow"_s},
    {"yesterday", -1, u"Yesterday"_s},
    {"two_ahead", 2, u"2 days to go"_s},
    {"two_back", -2, u"2 days ago"_s},
    {"grouped_ahead", 1234, u"1,234 days to go"_s},
    {"grouped_back", -1234, u"1,234 days ago"_s},
    {"most_negative", std::numeric_limits<qint64>::min(), u"9,223,372,036,854,775,807 days ago"_s},
};

} // namespace

TEST(CountdownCalendar, LabelsReadInEnglish)
{
    // label takes just the day count, so the locale is set before the loop; the expected commas
    // are en_US grouping.
    const testenv::DefaultLocale english(QLocale(u"en_US"_s));
    for (const LabelRow &row : labelRows)
        EXPECT_EQ(CountdownCalendar::label(row.days), row.label) << row.name;
}

// The first pair is only 23 hours 40 minutes apart, yet crosses two midnights and counts as 2, so
// dividing elapsed seconds by 86,400 would fail.
TEST(CountdownCalendar, CountsCalendarDaysAcrossSummerTime)
{
    // 31 March 2024 has 23 hours in Berlin and 27 October 2024 has 25.
    EXPECT_EQ(CountdownCalendar::days(berlinTime(QDate(2024, 3, 30), QTime(23, 30)), berlinTime(QDate(2024, 4, 1), QTime(0, 10)),
                                      berlinZone()),
              2);
    // An earlier target gives a negative count: 25 hours and 1 minute back is -2.
    EXPECT_EQ(CountdownCalendar::days(berlinTime(QDate(2024, 10, 28), QTime(0, 0)), berlinTime(QDate(2024, 10, 26), QTime(23, 59)),
                                      berlinZone()),
              -2);
    // A NaN date counts as 0 days.
    EXPECT_EQ(CountdownCalendar::days(kit::Date{std::numeric_limits<double>::quiet_NaN()}, berlinTime(QDate(2024, 1, 1)),
                                      berlinZone()),
              0);
}

TEST(CountdownCalendar, NextNewYearAndNextOccurrence)
{
    const kit::Date newYearsDay = berlinTime(QDate(2025, 1, 1), QTime(10, 0));
    // On 1 January the answer is that day's own midnight, although 10:00 is already past it.
    EXPECT_EQ(CountdownCalendar::nextNewYear(newYearsDay, berlinZone()), berlinTime(QDate(2025, 1, 1), QTime(0, 0)));
    EXPECT_EQ(CountdownCalendar::nextNewYear(berlinTime(QDate(2025, 12, 31)), berlinZone()),
              berlinTime(QDate(2026, 1, 1), QTime(0, 0)));
    const kit::Date leapDay = berlinTime(QDate(2024, 2, 29), QTime(0, 0));
    // 2025 has no 29 February, so the occurrence falls back to the 28th.
    EXPECT_EQ(CountdownCalendar::nextOccurrence(leapDay, newYearsDay, berlinZone()), berlinTime(QDate(2025, 2, 28), QTime(0, 0)));
    const kit::Date nan{std::numeric_limits<double>::quiet_NaN()};
    // NaN compares unequal even to itself, so isnan is needed here instead of EXPECT_EQ.
    EXPECT_TRUE(std::isnan(CountdownCalendar::nextOccurrence(nan, newYearsDay, berlinZone()).secondsSinceReference));
    EXPECT_EQ(CountdownCalendar::nextNewYear(kit::Date{std::numeric_limits<double>::infinity()}, berlinZone()).secondsSinceReference,
              std::numeric_limits<double>::infinity());
}
