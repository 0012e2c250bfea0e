/*
 * Checks the wording of agenda lines: status, time ranges, day names, durations and counts. Events
 * are placed around 10:00 on a fixed Wednesday and formatted with an explicit calendar or locale,
 * so the machine's own settings do not matter. Expected strings spell out the special spaces and
 * dashes, because they look like ordinary ones but compare as different.
 */
#include "kit/widgets/calendar/AgendaText.h"

#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::AgendaCountdown;
using kit::AgendaEvent;
namespace text = kit::AgendaText;

const kit::LocalCalendar us = calendarOf("en_US", "UTC");
const QDate day(2024, 5, 8); // a Wednesday
// The narrow no-break space that stands between the time and AM or PM in the expected US English
// times.
const QString nnbsp = u"\u202F"_s;

kit::Date at(int hour, int minute = 0, int second = 0, int days = 0)
{
    return clock(us, day.addDays(days), QTime(hour, minute, second));
}

} // namespace

TEST(AgendaText, StatusLines)
{
    const kit::Date now = at(10);
    AgendaEvent meeting = timedEvent("m", at(11), at(12));
    EXPECT_EQ(text::detail(meeting, now, false, us), u"In 1 hr"_s);
    // One second more than an hour ahead, the line changes from a countdown to the plain time
    // range.
    meeting.start = at(11, 0, 1);
    EXPECT_EQ(text::detail(meeting, now, false, us), text::timeRange(meeting, us));
    // Both times fall in the morning, so AM is written once, at the end. Thin spaces surround the
    // en dash.
    EXPECT_EQ(text::timeRange(timedEvent("r", at(10), at(11)), us), u"10:00\u2009\u2013\u200911:00"_s + nnbsp + u"AM"_s);

    const AgendaEvent underway = timedEvent("u", at(9), at(11));
    EXPECT_EQ(text::detail(underway, now, false, us), u"Now \u00B7 until 11:00"_s + nnbsp + u"AM"_s);
    EXPECT_EQ(text::countdown(AgendaCountdown::happening(at(11)), us), u"Now"_s);

    const AgendaEvent tomorrowAllDay = allDayEvent("t", at(0, 0, 0, 1), at(0, 0, 0, 2));
    EXPECT_EQ(text::detail(tomorrowAllDay, now, false, us), u"Tomorrow \u00B7 All day"_s);
    EXPECT_EQ(text::detail(allDayEvent("a", at(0), at(0, 0, 0, 1)), now, false, us), u"All day"_s);
    // Three days after the Wednesday; beyond tomorrow the weekday is named in front of the range.
    const AgendaEvent saturday = timedEvent("s", at(9, 0, 0, 3), at(10, 0, 0, 3));
    EXPECT_EQ(text::detail(saturday, now, false, us), u"Saturday \u00B7 "_s + text::timeRange(saturday, us));
    EXPECT_EQ(text::detail(timedEvent("l", at(14), at(15)), now, false, us), text::timeRange(timedEvent("l", at(14), at(15)), us));

    const AgendaEvent over = timedEvent("o", at(8), at(9));
    EXPECT_EQ(text::detail(over, now, false, us), text::timeRange(over, us));
    EXPECT_EQ(text::countdown(AgendaCountdown::over(), us), u"Ended"_s);
    // With equal start and end a single time is shown instead of a range.
    EXPECT_EQ(text::timeRange(timedEvent("z", at(9), at(9)), us), u"9:00"_s + nnbsp + u"AM"_s);

    // The flag asks for the place, but it adds text only if the event has one: both are needed.
    AgendaEvent placed = underway;
    placed.location = u"Room 1"_s;
    EXPECT_TRUE(text::detail(placed, now, true, us).endsWith(u" \u00B7 Room 1"_s));
    EXPECT_FALSE(text::detail(placed, now, false, us).contains(u"Room"_s));
    EXPECT_FALSE(text::detail(underway, now, true, us).contains(u"\u00B7 Room"_s));
}

TEST(AgendaText, DaysDurationsAndCounts)
{
    const kit::Date now = at(10);
    EXPECT_EQ(text::dayLabel(at(23), now, us), u"Today"_s);
    EXPECT_EQ(text::dayLabel(at(1, 0, 0, 1), now, us), u"Tomorrow"_s);
    // The day before gets its weekday name; there is no special word as there is for today and
    // tomorrow.
    EXPECT_EQ(text::dayLabel(at(12, 0, 0, -1), now, us), u"Tuesday"_s);
    EXPECT_EQ(text::countdown(AgendaCountdown::later(at(12, 0, 0, 2)), us), u"Friday"_s);
    EXPECT_EQ(text::countdown(AgendaCountdown::startsIn(45), us), u"In 45 min"_s);

    const QLocale english(u"en_US"_s);
    EXPECT_EQ(text::duration(45, english), u"45 min"_s);
    EXPECT_EQ(text::duration(60, english), u"1 hr"_s);
    EXPECT_EQ(text::duration(75, english), u"1 hr, 15 min"_s);
    // Negative durations are shown as zero.
    EXPECT_EQ(text::duration(-5, english), u"0 min"_s);
    EXPECT_EQ(text::duration(75, QLocale(u"de_DE"_s)), u"1 Std., 15 Min."_s);

    EXPECT_EQ(text::eventCount(0, english), u"No events"_s);
    EXPECT_EQ(text::eventCount(1, english), u"1 event"_s);
    EXPECT_EQ(text::eventCount(2, english), u"2 events"_s);
    EXPECT_EQ(text::eventCount(2500, english), u"2,500 events"_s);
    // The locale changes the digit grouping, while the word "events" stays English.
    EXPECT_EQ(text::eventCount(2500, QLocale(u"de_DE"_s)), u"2.500 events"_s);
    // Noon UTC is 14:00 in Berlin, so it is Friday in both zones.
    EXPECT_EQ(text::dayLabel(at(12, 0, 0, 2), now, calendarOf("de_DE", "Europe/Berlin")), u"Freitag"_s);
}
