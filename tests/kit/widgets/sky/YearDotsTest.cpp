/*
 * Checks the picture of a year that YearDots::at() takes for one moment: day counts, the layout of
 * the months and the texts. The calendar passed along settles the language, the digits, the first
 * weekday and even the number of months, so the tests vary the locale around fixed dates. A shared
 * helper verifies for each calendar system tried that the months cover the year without gap or
 * overlap.
 */
#include "kit/widgets/sky/YearDots.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

#include <numeric>

using kit::YearDots;
using namespace Qt::StringLiterals;

namespace {

YearDots dotsOn(int year, int month, int day, const char *locale = "en_US", const char *zone = "Europe/Paris")
{
    // The moment and the calendar share one zone, and noon lies well inside the day, so the
    // calendar sees the very date that was asked for.
    const std::optional<YearDots> dots = YearDots::at(skyTime(zone, year, month, day, 12), *skyCalendar(zone, locale));
    EXPECT_TRUE(dots);
    return dots.value_or(YearDots{});
}

// Each month starts the day after the one before it ends, and together they fill the year.
void expectMonthsFillTheYear(const YearDots &dots)
{
    // Days of the year count from 1. January moves this from 1 to 32, where February must begin;
    // after the last month it stands one past the year, hence the subtraction at the end.
    int next = 1;
    for (const YearDots::Month &month : dots.months) {
        EXPECT_EQ(month.firstDay, next);
        next += month.days;
    }
    EXPECT_EQ(next - 1, dots.days);
}

} // namespace

TEST(YearDotsTest, DaysOfCommonAndLeapYears)
{
    const struct {
        int year, month, day;
        int days, today, percent;
        const char *dayOfYear;
        const char *left;
    } rows[] = {
        {2026, 1, 1, 365, 1, 0, "Day 1 of 365", "364 days left"},
        {2026, 12, 30, 365, 364, 99, "Day 364 of 365", "1 day left"},
        {2026, 12, 31, 365, 365, 99, "Day 365 of 365", "Last day of the year"},
        {2024, 12, 31, 366, 366, 99, "Day 366 of 366", "Last day of the year"},
        {2024, 3, 1, 366, 61, 16, "Day 61 of 366", "305 days left"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.dayOfYear);
        const YearDots dots = dotsOn(row.year, row.month, row.day);
        EXPECT_EQ(dots.days, row.days);
        EXPECT_EQ(dots.today, row.today);
        EXPECT_EQ(dots.daysPassed(), row.today - 1);
        // Today does not count as passed and the fraction is cut off: 1 March 2024 gives 60 / 366
        // = 16.4, so 16, and the last day gives 364 / 365, so 99 and not 100.
        EXPECT_EQ(dots.percent(), row.percent);
        EXPECT_EQ(dots.dayOfYearText(), QString::fromLatin1(row.dayOfYear));
        // The days left exclude today, 366 - 61 = 305. One day takes the singular, and none at all
        // has a sentence of its own.
        EXPECT_EQ(dots.daysLeftText(), QString::fromLatin1(row.left));
        EXPECT_EQ(dots.months.size(), 12);
        expectMonthsFillTheYear(dots);
        // Index 2 is March: 31 + 28 + 1 = 60, or 61 with the leap day.
        EXPECT_EQ(dots.months[2].firstDay, row.days == 366 ? 61 : 60);
    }
    EXPECT_EQ(YearDots{}.percent(), 0);
    // A year of no days gives 0 instead of dividing by zero.
    EXPECT_EQ((YearDots{.days = 0}).percent(), 0);
}

TEST(YearDotsTest, MonthGridsAndTextsOfTheLocale)
{
    // February 2026 begins on a Sunday.
    const struct {
        const char *locale;
        QString year;
        QString monthName;
        YearDots::Month march;
        // Counts the cells before the 1st, from the locale's first weekday to Sunday: none when
        // the week starts on Sunday, six from Monday, one from Saturday as in Egypt.
        int leadingBlanks;
        QList<QString> weekdays;
    } rows[] = {
        {"en_US", u"2026"_s, u"February"_s, {u"Mar"_s, u"M"_s, 60, 31}, 0,
         {u"S"_s, u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s}},
        {"de_DE", u"2026"_s, u"Februar"_s, {u"Mär"_s, u"M"_s, 60, 31}, 6,
         {u"M"_s, u"D"_s, u"M"_s, u"D"_s, u"F"_s, u"S"_s, u"S"_s}},
        {"en_GB", u"2026"_s, u"February"_s, {u"Mar"_s, u"M"_s, 60, 31}, 6,
         {u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s}},
        {"ar_EG", u"٢٠٢٦"_s, u"فبراير"_s, {u"مارس"_s, u"م"_s, 60, 31}, 1,
         {u"س"_s, u"ح"_s, u"ن"_s, u"ث"_s, u"ر"_s, u"خ"_s, u"ج"_s}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.locale);
        const YearDots dots = dotsOn(2026, 2, 14, row.locale);
        EXPECT_EQ(dots.year, row.year);
        EXPECT_EQ(dots.monthName, row.monthName);
        EXPECT_EQ(dots.monthDays, 28);
        EXPECT_EQ(dots.monthToday, 14);
        ASSERT_EQ(dots.months.size(), 12);
        EXPECT_EQ(dots.months[2], row.march);
        EXPECT_EQ(dots.leadingBlanks, row.leadingBlanks);
        EXPECT_EQ(dots.weekdays, row.weekdays);
    }
}

TEST(YearDotsTest, ThirteenMonthsOfAHebrewLeapYear)
{
    // 5784 (from autumn 2023 to autumn 2024) is a leap year of the Hebrew calendar.
    const YearDots leap = dotsOn(2024, 3, 1, "en_US@calendar=hebrew");
    // A Hebrew leap year gains a whole month rather than a day, so code using the months must not
    // assume twelve.
    EXPECT_EQ(leap.months.size(), 13);
    EXPECT_EQ(leap.year, u"5784");
    expectMonthsFillTheYear(leap);
    const YearDots common = dotsOn(2025, 3, 1, "en_US@calendar=hebrew");
    EXPECT_EQ(common.months.size(), 12);
    expectMonthsFillTheYear(common);
}

TEST(YearDotsTest, FarAndUnusableMoments)
{
    const auto calendar = skyCalendar("UTC");
    EXPECT_FALSE(YearDots::at(kit::Date{std::nan("")}, *calendar));
    EXPECT_FALSE(YearDots::at(kit::Date{INFINITY}, *calendar));
    for (const int year : {1, 9999}) {
        SCOPED_TRACE(year);
        const std::optional<YearDots> dots = YearDots::at(utcTime(year, 6, 1), *calendar);
        ASSERT_TRUE(dots);
        EXPECT_EQ(dots->months.size(), 12);
        expectMonthsFillTheYear(*dots);
    }
}
