/*
 * Converts between instants and day keys such as 2024-01-05, in a given time zone. The table reads
 * each key to the start of its day and formats that instant back. The other tests move one instant
 * between zones and try numbers that lie outside the calendar.
 */
#include "kit/documents/common/DayStamp.h"

#include "tests/kit/documents/common/BerlinDays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

struct DayKeyRow {
    const char *name;
    QString text;
    // The day the key names, or none.
    std::optional<QDate> day;
    // The key that day formats back to, when it differs from the text.
    QString formatted;
};

// Words and empty parts between hyphens are passed over, but exactly three numbers must remain.
// Month 1 to 12 and day 1 to 31 are required first, then a day past the month's end carries over:
// 2023-02-29 is read as 1 March, while day 32 is refused.
const DayKeyRow dayKeyRows[] = {
    {"leap_day", u"2024-02-29"_s, QDate(2024, 2, 29), u"2024-02-29"_s},
    {"past_february_carries", u"2023-02-29"_s, QDate(2023, 3, 1), u"2023-03-01"_s},
    {"past_april_carries", u"2024-04-31"_s, QDate(2024, 5, 1), u"2024-05-01"_s},
    {"unpadded", u"2024-1-5"_s, QDate(2024, 1, 5), u"2024-01-05"_s},
    {"plus_signs", u"+2024-+01-+05"_s, QDate(2024, 1, 5), u"2024-01-05"_s},
    {"doubled_hyphens", u"2024--01--05"_s, QDate(2024, 1, 5), u"2024-01-05"_s},
    {"word_after", u"2024-01-05-x"_s, QDate(2024, 1, 5), u"2024-01-05"_s},
    {"word_before", u"x-2024-01-05"_s, QDate(2024, 1, 5), u"2024-01-05"_s},
    {"year_24", u"0024-01-05"_s, QDate(24, 1, 5), u"0024-01-05"_s},
    {"five_digit_year", u"12345-01-01"_s, QDate(12345, 1, 1), u"12345-01-01"_s},
    {"four_numbers", u"2024-01-05-07"_s, std::nullopt, {}},
    {"month_13", u"2024-13-01"_s, std::nullopt, {}},
    {"month_0", u"2024-00-10"_s, std::nullopt, {}},
    {"day_0", u"2024-01-00"_s, std::nullopt, {}},
    {"day_32", u"2024-01-32"_s, std::nullopt, {}},
    {"two_numbers", u"2024-01"_s, std::nullopt, {}},
    {"slashes", u"2024/01/05"_s, std::nullopt, {}},
    {"leading_space", u" 2024-01-05"_s, std::nullopt, {}},
    {"plus_alone", u"+-2024-01-05"_s, QDate(2024, 1, 5), u"2024-01-05"_s},
    {"beyond_64_bits", u"99999999999999999999-01-05"_s, std::nullopt, {}},
    {"beyond_the_calendar", u"9223372036854775807-01-05"_s, std::nullopt, {}},
    {"empty", QString(), std::nullopt, {}},
};

} // namespace

// Keys read in a zone with summer time, so a start of day is not a whole number of days.
TEST(DayStamp, KeysReadAndFormatBack)
{
    for (const DayKeyRow &row : dayKeyRows) {
        SCOPED_TRACE(row.name);
        const std::optional<kit::Date> date = kit::DayStamp::date(row.text, berlinZone());
        EXPECT_EQ(date.has_value(), row.day.has_value());
        // A mismatch was already reported above, and neither optional may be opened when it is
        // empty.
        if (!date || !row.day)
            continue;
        // Berlin's winter days begin at 23:00 UTC of the day before, so reading the key as UTC
        // midnight would fail here.
        EXPECT_EQ(*date, kit::Date::fromDateTime(row.day->startOfDay(berlinZone())));
        EXPECT_EQ(kit::DayStamp::string(*date, berlinZone()), row.formatted);
    }
}

TEST(DayStamp, TheSameInstantIsAnotherDayInAnotherZone)
{
    const kit::Date evening = kit::Date::fromDateTime(QDateTime(QDate(2024, 1, 5), QTime(21, 0), QTimeZone::utc()));
    EXPECT_EQ(kit::DayStamp::string(evening, QTimeZone::utc()), u"2024-01-05"_s);
    // Three hours after 21:00 is exactly midnight, the first instant of 6 January.
    EXPECT_EQ(kit::DayStamp::string(evening, QTimeZone(3 * 3600)), u"2024-01-06"_s);
    // The default zone is the system's, read at the call: the tests run in UTC.
    EXPECT_EQ(kit::DayStamp::string(evening), u"2024-01-05"_s);
    EXPECT_EQ(kit::DayStamp::date(u"2024-01-05"_s), kit::Date::fromDateTime(QDateTime(QDate(2024, 1, 5), QTime(0, 0), QTimeZone::utc())));
}

TEST(DayStamp, DatesNoCalendarPlacesFormatAsZeros)
{
    // 1e300 is finite but far beyond what a 64-bit count of seconds holds, so testing for infinity
    // alone would not be enough.
    for (const double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e300}) {
        // A string is returned even without a day, and these zeros name none, as month 0 is
        // refused when a key is read. Callers that must know use day, which gives nullopt.
        EXPECT_EQ(kit::DayStamp::string(kit::Date{seconds}, QTimeZone::utc()), u"0000-00-00"_s) << seconds;
        EXPECT_EQ(kit::DayStamp::day(kit::Date{seconds}, QTimeZone::utc()), std::nullopt) << seconds;
    }
}
