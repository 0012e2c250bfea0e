/*
 * Tests the time phrases of a search text, such as "last week", from recognition to the span of
 * dates they stand for. extractTimeWord takes a text, a current time and a calendar, and returns
 * the phrase found, the remaining text and the range; vavi::range computes that range from the
 * word alone. The extraction cases only check that both ranges agree, while the range cases pin
 * the actual dates. Every current time is passed in, and the calendar supplies the time zone and
 * the first day of the week.
 */
#include "core/analysis/search/VaviTimeWord.h"

#include "tests/support/CaseName.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>

using namespace Qt::StringLiterals;
using namespace vavi;
using vavi::VaviTimeWord;

namespace {

// Defined first because the calendars and at() use it during initialisation. The clock changes in
// this zone drive the cases with short and long days.
const QTimeZone london("Europe/London");
// A week that starts on Monday (en_GB) and one that starts on Sunday (en_US).
const vavi::Calendar mondayFirst = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedKingdom), london);
// Shares its zone with mondayFirst, so when the two give different weeks, the locale is the cause.
const vavi::Calendar sundayFirst = vavi::Calendar::forLocale(QLocale(QLocale::English, QLocale::UnitedStates), london);

kit::Date at(int year, int month, int day, int hour = 0, int minute = 0, const QTimeZone &zone = london)
{
    return kit::Date::fromDateTime(QDateTime(QDate(year, month, day), QTime(hour, minute), zone));
}

// Wednesday 18 March 2026, 15:30 in London (GMT).
const kit::Date wednesday = at(2026, 3, 18, 15, 30);

// The list must follow the order of the enum, since one index reads both. The size is asserted
// before the loop because phrases is indexed by the position in words. Decoding accepts no other
// capitals, spacing or identifier spelling; ignoring case is left to extractTimeWord.
TEST(VaviTimeWordTest, PhrasesAreTheRawValuesAndOnlyExactPhrasesDecode)
{
    const QStringList phrases{u"today"_s, u"yesterday"_s, u"this week"_s, u"last week"_s, u"this month"_s};
    const auto words = kit::allCases<VaviTimeWord>();
    ASSERT_EQ(words.size(), std::size_t(phrases.size()));
    for (std::size_t i = 0; i < words.size(); ++i) {
        EXPECT_EQ(kit::enumName(words[i]), phrases[qsizetype(i)]);
        EXPECT_EQ(kit::enumFromName<VaviTimeWord>(phrases[qsizetype(i)]), words[i]);
    }
    for (const QString &text : {u"Today"_s, u"this  week"_s, u"thisWeek"_s, u"today "_s})
        EXPECT_EQ(kit::enumFromName<VaviTimeWord>(text), std::nullopt) << text.toStdString();
}

struct ExtractionCase {
    QString text;
    // Empty when no phrase is taken out; rest is then the whole text, with its outer spaces
    // untouched.
    std::optional<VaviTimeWord> word;
    QString rest; // what remains of the search text
};

// The quotes make spaces at either end visible in a failure message.
void PrintTo(const ExtractionCase &c, std::ostream *out)
{
    *out << '"' << c.text.toStdString() << '"';
}

class VaviTimeWordExtractionTest : public testing::TestWithParam<ExtractionCase> {};

// Comparing with vavi::range only shows that the extraction passes on the same time and calendar.
// Whether the dates are right is left to the range cases below.
TEST_P(VaviTimeWordExtractionTest, TakesOutTheFirstWholeWord)
{
    const ExtractionCase &c = GetParam();
    const vavi::TimeWordExtraction found = vavi::extractTimeWord(c.text, wednesday, mondayFirst);
    EXPECT_EQ(found.word, c.word);
    EXPECT_EQ(found.text, c.rest);
    if (c.word)
        EXPECT_EQ(found.range, vavi::range(*c.word, wednesday, mondayFirst));
    else
        EXPECT_EQ(found.range, std::nullopt);
}

// Taking out a phrase leaves the spaces on both sides, so "alpha today beta" keeps two in the
// middle, and then spaces at the ends are trimmed. In "today today" the first one goes and "
// today" becomes "today". In the Turkish case, lower-casing İ gives two characters, so the phrase
// starts at 10 in the lowered text but at 9 in the original; cutting at 10 would leave the T
// behind.
INSTANTIATE_TEST_SUITE_P(
    Texts, VaviTimeWordExtractionTest,
    testing::Values(
        ExtractionCase{u"yesterday"_s, VaviTimeWord::yesterday, u""_s},
        ExtractionCase{u"invoice yesterday"_s, VaviTimeWord::yesterday, u"invoice"_s},
        ExtractionCase{u"YesterDay Invoice"_s, VaviTimeWord::yesterday, u"Invoice"_s},
        ExtractionCase{u"alpha today beta"_s, VaviTimeWord::today, u"alpha  beta"_s},
        ExtractionCase{u"  this month\t"_s, std::nullopt, u"  this month\t"_s},
        ExtractionCase{u"  this month  "_s, VaviTimeWord::thisMonth, u""_s},
        // The longer phrase wins; among equal lengths the earlier word does.
        ExtractionCase{u"today yesterday"_s, VaviTimeWord::yesterday, u"today"_s},
        ExtractionCase{u"last week this week"_s, VaviTimeWord::thisWeek, u"last week"_s},
        // Only a space may stand beside a phrase.
        ExtractionCase{u"yesterdays"_s, std::nullopt, u"yesterdays"_s},
        ExtractionCase{u"yesterday,"_s, std::nullopt, u"yesterday,"_s},
        ExtractionCase{u"notes,yesterday"_s, std::nullopt, u"notes,yesterday"_s},
        ExtractionCase{u"notes\tyesterday"_s, std::nullopt, u"notes\tyesterday"_s},
        ExtractionCase{u"todays notes"_s, std::nullopt, u"todays notes"_s},
        ExtractionCase{u"this weekend"_s, std::nullopt, u"this weekend"_s},
        // Only the first occurrence of a phrase is judged.
        ExtractionCase{u"xtoday today"_s, std::nullopt, u"xtoday today"_s},
        ExtractionCase{u"today today"_s, VaviTimeWord::today, u"today"_s},
        // Spaces inside the rest stay; line breaks at its ends stay too.
        ExtractionCase{u"\nmeeting  notes today"_s, VaviTimeWord::today, u"\nmeeting  notes"_s},
        // Lower-casing may lengthen what comes before the phrase; the rest keeps its capitals.
        ExtractionCase{u"İSTANBUL TODAY Ünal"_s, VaviTimeWord::today, u"İSTANBUL  Ünal"_s},
        ExtractionCase{u""_s, std::nullopt, u""_s}), testenv::caseName);

struct RangeCase {
    const char *name;
    VaviTimeWord word;
    // Points at one of the calendars above, which outlive the parameters. The test dereferences
    // it, so it must not be null.
    const vavi::Calendar *calendar;
    kit::Date now;
    kit::Date start;
    // Excluded from the range. For today, this week and this month it lies just past now, so that
    // now itself is still inside; for yesterday and last week it is the start of the following day
    // or week.
    kit::Date end;
};

void PrintTo(const RangeCase &c, std::ostream *out)
{
    *out << c.name;
}

class VaviTimeWordRangeTest : public testing::TestWithParam<RangeCase> {};

// Both sides are converted to QDateTime in one zone, so they are compared as instants, to the
// millisecond.
TEST_P(VaviTimeWordRangeTest, SpansFollowTheCalendar)
{
    const RangeCase &c = GetParam();
    const vavi::DateRange range = vavi::range(c.word, c.now, *c.calendar);
    EXPECT_EQ(range.start.toDateTime().toTimeZone(london), c.start.toDateTime().toTimeZone(london));
    EXPECT_EQ(range.end.toDateTime().toTimeZone(london), c.end.toDateTime().toTimeZone(london));
}

// 18 March 2026 is a Wednesday, so its week starts on the 16th when counted from Monday and on the
// 15th when counted from Sunday, and last week begins seven days earlier, on the 9th or the 8th.
// The week from 23 to 30 March holds the day on which clocks go forward and lasts 167 hours
// instead of 168, so its bounds have to come from calendar days and not from a fixed number of
// seconds.
INSTANTIATE_TEST_SUITE_P(
    Words, VaviTimeWordRangeTest,
    testing::Values(
        RangeCase{"Today", VaviTimeWord::today, &mondayFirst, wednesday, at(2026, 3, 18), wednesday.adding(1)},
        RangeCase{"Yesterday", VaviTimeWord::yesterday, &mondayFirst, wednesday, at(2026, 3, 17), at(2026, 3, 18)},
        RangeCase{"ThisWeekFromMonday", VaviTimeWord::thisWeek, &mondayFirst, wednesday, at(2026, 3, 16), wednesday.adding(1)},
        RangeCase{"ThisWeekFromSunday", VaviTimeWord::thisWeek, &sundayFirst, wednesday, at(2026, 3, 15), wednesday.adding(1)},
        RangeCase{"LastWeekFromMonday", VaviTimeWord::lastWeek, &mondayFirst, wednesday, at(2026, 3, 9), at(2026, 3, 16)},
        RangeCase{"LastWeekFromSunday", VaviTimeWord::lastWeek, &sundayFirst, wednesday, at(2026, 3, 8), at(2026, 3, 15)},
        RangeCase{"ThisMonth", VaviTimeWord::thisMonth, &mondayFirst, wednesday, at(2026, 3, 1), wednesday.adding(1)},
        // On the first day of a week, this week starts today and last week is the seven days before.
        RangeCase{"ThisWeekOnItsFirstDay", VaviTimeWord::thisWeek, &mondayFirst, at(2026, 3, 16, 9), at(2026, 3, 16), at(2026, 3, 16, 9).adding(1)},
        RangeCase{"LastWeekFromItsFirstDay", VaviTimeWord::lastWeek, &mondayFirst, at(2026, 3, 16, 9), at(2026, 3, 9), at(2026, 3, 16)},
        // Clocks go forward on Sunday 29 March 2026: that day and that week are an hour short.
        RangeCase{"YesterdayOfTwentyThreeHours", VaviTimeWord::yesterday, &mondayFirst, at(2026, 3, 30, 10), at(2026, 3, 29), at(2026, 3, 30)},
        RangeCase{"LastWeekAcrossClocksForward", VaviTimeWord::lastWeek, &mondayFirst, at(2026, 4, 1, 10), at(2026, 3, 23), at(2026, 3, 30)},
        // Clocks go back on Sunday 25 October 2026: that day is an hour long.
        RangeCase{"YesterdayOfTwentyFiveHours", VaviTimeWord::yesterday, &mondayFirst, at(2026, 10, 26, 8), at(2026, 10, 25), at(2026, 10, 26)}), testenv::caseName);

// Measures the elapsed time between two local midnights: 82,800 seconds in March and 90,000 in
// October, where an ordinary day has 86,400.
TEST(VaviTimeWordTest, DaysAcrossClockChangesAreNotTwentyFourHours)
{
    const vavi::DateRange shortDay = vavi::range(VaviTimeWord::yesterday, at(2026, 3, 30, 10), mondayFirst);
    EXPECT_EQ(shortDay.end.secondsSince(shortDay.start), 23 * 3600);
    const vavi::DateRange longDay = vavi::range(VaviTimeWord::yesterday, at(2026, 10, 26, 8), mondayFirst);
    EXPECT_EQ(longDay.end.secondsSince(longDay.start), 25 * 3600);
}

// Midnight belongs to the day it begins, and the moment before it to the day that ends.
// Neighbouring ranges therefore share a bound without a date falling into both or into neither.
TEST(VaviTimeWordTest, RangesHoldTheirStartAndNotTheirEnd)
{
    const kit::Date startOfToday = at(2026, 3, 18);
    const vavi::DateRange today = vavi::range(VaviTimeWord::today, wednesday, mondayFirst);
    const vavi::DateRange yesterday = vavi::range(VaviTimeWord::yesterday, wednesday, mondayFirst);
    EXPECT_TRUE(today.contains(startOfToday));
    EXPECT_FALSE(yesterday.contains(startOfToday));
    EXPECT_TRUE(yesterday.contains(startOfToday.adding(-0.001)));
    EXPECT_FALSE(today.contains(startOfToday.adding(-0.001)));
    // These three words reach up to the current time. Their end must lie beyond now, or an item
    // dated exactly now would drop out, but no later than now.adding(1).
    for (const VaviTimeWord word : {VaviTimeWord::today, VaviTimeWord::thisWeek, VaviTimeWord::thisMonth}) {
        const vavi::DateRange range = vavi::range(word, wednesday, mondayFirst);
        EXPECT_TRUE(range.contains(wednesday)) << kit::enumName(word).toStdString();
        EXPECT_FALSE(range.contains(wednesday.adding(1))) << kit::enumName(word).toStdString();
    }
}

TEST(VaviTimeWordTest, DaysStartInTheCalendarsTimeZone)
{
    const QTimeZone tokyo("Asia/Tokyo");
    const vavi::Calendar calendar = vavi::Calendar::forLocale(QLocale(QLocale::Japanese, QLocale::Japan), tokyo);
    // 23:30 UTC on the 17th is already 08:30 on the 18th in Tokyo.
    const kit::Date now = at(2026, 3, 17, 23, 30, QTimeZone::utc());
    // Midnight of the 18th in Tokyo is 15:00 UTC on the 17th. Taking the day in UTC or London
    // would give the start of the 17th instead.
    EXPECT_EQ(vavi::range(VaviTimeWord::today, now, calendar).start, at(2026, 3, 18, 0, 0, tokyo));
}

TEST(VaviTimeWordTest, ADateTheCalendarCannotPlaceStillGivesARange)
{
    // Any ordering comparison with NaN is false, so no order of start and end is checked for this
    // date; the call only has to return.
    const kit::Date nowhere{std::numeric_limits<double>::quiet_NaN()};
    for (const VaviTimeWord word : kit::allCases<VaviTimeWord>()) {
        // 1e300 is a finite number far outside any calendar, so no exact dates are expected, only
        // a start that does not come after the end.
        const vavi::DateRange range = vavi::range(word, kit::Date{1e300}, mondayFirst);
        EXPECT_LE(range.start, range.end) << kit::enumName(word).toStdString();
        (void)vavi::range(word, nowhere, mondayFirst); // must not crash
    }
}

} // namespace
