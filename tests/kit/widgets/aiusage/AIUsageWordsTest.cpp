/*
 * Checks the short texts made from usage numbers: percentages, durations, compact counts, reset
 * captions and ages. The tables sit on both sides of each point where the wording changes, and add
 * values that are not finite or do not fit an integer. Times are taken against a fixed moment and
 * a pinned calendar, so the expected texts hold on any machine.
 */
#include "kit/widgets/aiusage/AIUsageWords.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace words = kit::AIUsageWords;

namespace {

const kit::LocalCalendar us = pinnedCalendar("en_US", "UTC");
const kit::Date now = utc(2024, 5, 9, 10); // a Thursday
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double infinity = std::numeric_limits<double>::infinity();
// ICU writes a narrow no-break space before the day period.
const QString nnbsp = u"\u202F"_s;

} // namespace

TEST(AIUsageWords, PercentagesAndDurations)
{
    // Halves round away from zero: 42.5 gives 43 and -0.5 gives -1. The 1e20 row is beyond the
    // qint64 range, so the number must not pass through an integer on its way to text.
    const struct {
        double value;
        QString text;
    } percents[] = {{42.5, u"43%"_s},  {42.4, u"42%"_s},  {99.5, u"100%"_s}, {0.4, u"0%"_s},
                    {-0.5, u"-1%"_s},  {70, u"70%"_s},    {nan, u"\u2013"_s}, {infinity, u"\u2013"_s},
                    {1e20, u"100000000000000000000%"_s}};
    for (const auto &row : percents)
        EXPECT_EQ(words::percent(row.value), row.text) << row.value;

    // Seconds are cut off, not rounded: 7199 is 1 hr 59 min and 59 seconds. Negative and NaN spans
    // give 0 min. Infinity is held at 9.2e18 minutes, just inside the qint64 range, which is the
    // 153333333333333333 hr 20 min shown.
    const struct {
        double seconds;
        QString text;
    } durations[] = {{59, u"0 min"_s},      {-30, u"0 min"_s},          {3540, u"59 min"_s},
                     {3600, u"1 hr"_s},     {3660, u"1 hr 1 min"_s},    {7199, u"1 hr 59 min"_s},
                     {7500, u"2 hr 5 min"_s}, {10800, u"3 hr"_s},       {nan, u"0 min"_s},
                     {-infinity, u"0 min"_s}, {infinity, u"153333333333333333 hr 20 min"_s}};
    for (const auto &row : durations)
        EXPECT_EQ(words::duration(row.seconds), row.text) << row.seconds;
}

TEST(AIUsageWords, CompactCountsFollowTheLocale)
{
    // Three significant digits are kept and trailing zeros dropped, so 12345 gives 12.3K but 1000
    // gives 1K.
    const struct {
        qint64 count;
        QString text;
    } rows[] = {{0, u"0"_s},           {950, u"950"_s},        {1234, u"1.23K"_s}, {12345, u"12.3K"_s},
                {1234567, u"1.23M"_s}, {-1234, u"-1.23K"_s},   {1000, u"1K"_s}};
    for (const auto &row : rows)
        EXPECT_EQ(words::compactCount(row.count, us), row.text) << row.count;
    EXPECT_EQ(words::compactCount(1234567, pinnedCalendar("de_DE", "Europe/Berlin")), u"1,23\u00A0Mio."_s);
    EXPECT_FALSE(words::compactCount(std::numeric_limits<qint64>::max(), us).isEmpty());
}

TEST(AIUsageWords, ResetCaptionsByDistance)
{
    const auto at = [](double dt) { return now.adding(dt); };
    // Builds the expected clock time with shortTime itself, so these rows test the wording around
    // it; the literal check after the loop pins the time format.
    const auto time = [](double dt) { return words::shortTime(now.adding(dt), us); };
    // The form changes at 60 seconds, at 20 hours (72000) and at 6 days (518400). From Thursday
    // 10:00, 72000 seconds lead to Friday 6:00, so a weekday is added. At six days the date
    // replaces the weekday.
    const struct {
        double dt;
        QString caption;
        QString shortForm;
    } rows[] = {
        {-30, u"Starts over now"_s, u"Now"_s},
        {59.9, u"Starts over now"_s, u"Now"_s},
        {60, u"Resets "_s + time(60) + u" \u00B7 in 1 min"_s, time(60)},
        {71999, u"Resets "_s + time(71999) + u" \u00B7 in 19 hr 59 min"_s, time(71999)},
        {72000, u"Resets Fri "_s + time(72000), u"Fri"_s},
        {518399, u"Resets Wed 9:59"_s + nnbsp + u"AM"_s, u"Wed"_s},
        {518400, u"Resets May 15"_s, u"May 15"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.dt);
        EXPECT_EQ(words::resetCaption(at(row.dt), now, false, us), row.caption);
        EXPECT_EQ(words::resetTime(at(row.dt), now, us), row.shortForm);
    }
    EXPECT_EQ(time(60), u"10:01"_s + nnbsp + u"AM"_s);
    // The flag set to true adds "about" to the caption.
    EXPECT_EQ(words::resetCaption(utc(2024, 5, 16, 9), utc(2024, 5, 13, 9), true, us),
              u"Resets about Thu 9:00"_s + nnbsp + u"AM"_s);
    EXPECT_EQ(words::resetCaption(std::nullopt, now, false, us), u"No reset time given"_s);
    EXPECT_EQ(words::resetTime(std::nullopt, now, us), u"\u2013"_s);
    for (const double odd : {nan, infinity})
        EXPECT_EQ(words::resetCaption(kit::Date{odd}, now, false, us), u"No reset time given"_s);
}

TEST(AIUsageWords, FreshnessByAge)
{
    // Ages below 90 seconds, and times in the future, read "Now". Above that, units are cut down:
    // 119 seconds are 1 min and 86399 are 23 hr. From a full day on, the date is shown instead.
    const struct {
        double age;
        QString text;
    } rows[] = {{-500, u"Now"_s},      {89, u"Now"_s},          {90, u"1 min ago"_s},  {119, u"1 min ago"_s},
                {3599, u"59 min ago"_s}, {3600, u"1 hr ago"_s}, {86399, u"23 hr ago"_s}, {86400, u"As of May 8"_s},
                {nan, u"\u2013"_s}};
    for (const auto &row : rows)
        EXPECT_EQ(words::freshness(now.adding(-row.age), now, us), row.text) << row.age;
    // The date follows the calendar's locale while the words around it stay English.
    EXPECT_EQ(words::freshness(now.adding(-86400), now, pinnedCalendar("de_DE", "Europe/Berlin")), u"As of 8. Mai"_s);
}
