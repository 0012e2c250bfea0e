/*
 * Builds month grids for pinned calendars and compares their rows, padding, day keys and event
 * colours with values worked out by hand. A moment is placed by clock time in a calendar's zone,
 * turned into a grid, and read back through its weeks and days. The tests change none of the
 * shared calendars, so they can run in any order.
 */
#include "kit/widgets/calendar/CalendarMonthGrid.h"

#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::CalendarMonthGrid;

const kit::LocalCalendar us = calendarOf("en_US", "America/New_York");
const kit::LocalCalendar gb = calendarOf("en_GB", "Europe/Berlin");

kit::Date noon(const kit::LocalCalendar &calendar, int year, int month, int day)
{
    return clock(calendar, QDate(year, month, day), QTime(12, 0));
}

// Counts the null cells before the 1st. The bound of 7 keeps the index inside the row even if it
// were wholly empty; the grid must have at least one week.
int leadingEmpty(const CalendarMonthGrid &grid)
{
    int count = 0;
    while (count < 7 && !grid.weeks.first()[count])
        ++count;
    return count;
}

} // namespace

TEST(CalendarMonthGrid, RowsFollowTheFirstWeekday)
{
    // Rows follow from padding plus month length: September 2024 starts on a Sunday, so Monday
    // weeks leave 6 empty cells, and 6 + 30 = 36 needs a sixth row. February 2015 fills 0 + 28 =
    // 28 cells, exactly four rows.
    const struct {
        const char *name;
        const kit::LocalCalendar *calendar;
        QDate day;
        QList<int> weekdays;
        int leading;
        int rows;
    } rows[] = {
        {"sunday_first_on_sunday", &us, {2024, 9, 17}, {1, 2, 3, 4, 5, 6, 7}, 0, 5},
        {"monday_first_on_sunday", &gb, {2024, 9, 1}, {2, 3, 4, 5, 6, 7, 1}, 6, 6},
        {"four_row_february", &us, {2015, 2, 10}, {1, 2, 3, 4, 5, 6, 7}, 0, 4},
        {"saturday_first_31_days", &us, {2025, 3, 31}, {1, 2, 3, 4, 5, 6, 7}, 6, 6},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        const CalendarMonthGrid grid = CalendarMonthGrid::make(noon(*row.calendar, row.day.year(), row.day.month(), row.day.day()), *row.calendar);
        EXPECT_EQ(grid.weekdays, row.weekdays);
        EXPECT_EQ(leadingEmpty(grid), row.leading);
        EXPECT_EQ(grid.weeks.size(), row.rows);
        const QList<CalendarMonthGrid::Day> days = grid.days();
        EXPECT_EQ(days.size(), QDate(row.day.year(), row.day.month(), 1).daysInMonth());
        EXPECT_EQ(days.first().number, 1);
        EXPECT_EQ(days.first().date, clock(*row.calendar, QDate(row.day.year(), row.day.month(), 1), QTime(0, 0)));
        // A grid made from the month's first midnight equals one made from a later noon, so the
        // moment given must not leave a trace in it.
        EXPECT_EQ(grid, CalendarMonthGrid::make(days.first().date, *row.calendar));
        for (const auto &week : grid.weeks)
            EXPECT_EQ(week.size(), 7);
    }
    const CalendarMonthGrid march = CalendarMonthGrid::make(noon(gb, 2024, 3, 31), gb);
    // The day summer time begins is one day, and so is every other.
    EXPECT_EQ(march.days().last().key, u"2024-03-31"_s);
    EXPECT_TRUE(march.days()[29].isWeekend);
    EXPECT_FALSE(march.days()[27].isWeekend);
    EXPECT_TRUE(march.contains(u"2024-03-05"));
    EXPECT_FALSE(march.contains(u"2024-04-01"));
    EXPECT_EQ(march.weekdaySymbols(gb), (QStringList{u"M"_s, u"T"_s, u"W"_s, u"T"_s, u"F"_s, u"S"_s, u"S"_s}));
}

TEST(CalendarMonthGrid, MonthsShiftsAndWeeks)
{
    const CalendarMonthGrid january = CalendarMonthGrid::make(noon(us, 2024, 1, 15), us);
    EXPECT_EQ(january.shifted(0, us), january);
    EXPECT_EQ(january.shifted(-1, us).days().first().key, u"2023-12-01"_s);
    EXPECT_TRUE(CalendarMonthGrid::months(noon(us, 2024, 1, 15), 0, us).isEmpty());
    EXPECT_TRUE(CalendarMonthGrid::months(noon(us, 2024, 1, 15), -1, us).isEmpty());
    // Starting on the 31st shows that months are stepped whole: January plus two must give March,
    // although February has no 31st.
    const QList<CalendarMonthGrid> three = CalendarMonthGrid::months(noon(us, 2024, 1, 31), 3, us);
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three[0], january);
    EXPECT_EQ(three[2].days().first().key, u"2024-03-01"_s);

    const QList<CalendarMonthGrid::Day> week = CalendarMonthGrid::week(noon(gb, 2024, 3, 28), gb);
    ASSERT_EQ(week.size(), 7);
    EXPECT_EQ(week.first().key, u"2024-03-25"_s);
    EXPECT_EQ(week.last().key, u"2024-03-31"_s);

    // Read range: from the week start before the 1st to max(1, months) months on.
    const auto range = CalendarMonthGrid::interval(noon(us, 2024, 5, 20), 3, us);
    // 1 May 2024 is a Wednesday, so its Sunday week starts on 28 April; the end is the midnight
    // that closes July.
    EXPECT_EQ(range.start, clock(us, {2024, 4, 28}, {0, 0}));
    EXPECT_EQ(range.end, clock(us, {2024, 8, 1}, {0, 0}));
    // Zero months count as one here, whereas months() gives an empty list for zero. 1 September is
    // itself a Sunday, so no days are added in front.
    EXPECT_EQ(CalendarMonthGrid::interval(noon(us, 2024, 9, 20), 0, us),
              (CalendarMonthGrid::Interval{clock(us, {2024, 9, 1}, {0, 0}), clock(us, {2024, 10, 1}, {0, 0})}));
}

TEST(CalendarMonthGrid, OtherCalendarSystemsKeepGregorianKeys)
{
    kit::LocalCalendar hebrew = calendarOf("en_US", "UTC");
    // 20 April falls on 12 Nisan, so the grid must go back to 9 April; day numbers follow the
    // Hebrew month while keys stay Gregorian.
    hebrew.system = "hebrew";
    // 1 Nisan 5784 is 9 April 2024.
    const CalendarMonthGrid nisan = CalendarMonthGrid::make(noon(hebrew, 2024, 4, 20), hebrew);
    const QList<CalendarMonthGrid::Day> days = nisan.days();
    EXPECT_EQ(days.first().key, u"2024-04-09"_s);
    EXPECT_EQ(days.first().number, 1);
    EXPECT_EQ(days.size(), 30);
}

TEST(CalendarMonthGrid, EventDaysAndColours)
{
    const kit::LocalCalendar utc = calendarOf("en_US", "UTC");
    const CalendarMonthGrid may = CalendarMonthGrid::make(noon(utc, 2024, 5, 1), utc);
    const auto at = [&utc](int day, int hour) { return clock(utc, {2024, 5, day}, {hour, 0}); };
    const kit::AgendaEvent night = timedEvent("n", at(3, 23), at(4, 1));
    const kit::AgendaEvent toMidnight = timedEvent("m", at(6, 10), at(7, 0));
    const kit::AgendaEvent instant = timedEvent("i", at(9, 0), at(9, 0));
    // The end is exclusive: ending at midnight on the 7th leaves that day unmarked, while crossing
    // midnight marks both the 3rd and the 4th. An event without length still marks its day.
    EXPECT_EQ(may.eventDayKeys({night, toMidnight, instant}, utc),
              (QSet<QString>{u"2024-05-03"_s, u"2024-05-04"_s, u"2024-05-06"_s, u"2024-05-09"_s}));
    EXPECT_TRUE(may.eventDayKeys({}, utc).isEmpty());

    const auto inCalendar = [&](const char *id, int hour, const char *title, std::optional<kit::AgendaColor> colour,
                                bool allDay = false) {
        kit::AgendaEvent event = allDay ? allDayEvent(id, at(12, 0), at(13, 0)) : timedEvent(id, at(12, hour), at(12, hour + 1));
        event.calendarTitle = QString::fromLatin1(title);
        event.calendarColor = colour;
        return event;
    };
    const kit::AgendaColor red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, grey{0.5, 0.5, 0.5};
    const QList<kit::AgendaEvent> events{inCalendar("1", 9, "Work", red),         inCalendar("2", 10, "Work", red),
                                         inCalendar("3", 11, "Home", green),      inCalendar("4", 12, "Gym", blue),
                                         inCalendar("5", 8, "Holidays", grey, true), inCalendar("6", 13, "Plain", std::nullopt),
                                         inCalendar("7", 14, "Plain", std::nullopt)};
    const auto colours = CalendarMonthGrid::eventColors(may.days(), events, 3, utc);
    EXPECT_EQ(colours.size(), 1);
    // The all-day event comes first although it is fifth in the list, the two red events give one
    // entry, and the limit of 3 cuts off blue.
    EXPECT_EQ(colours.value(u"2024-05-12"_s), (QList<std::optional<kit::AgendaColor>>{grey, red, green}));
    const auto all = CalendarMonthGrid::eventColors(may.days(), events, 10, utc);
    // Grey, red, green, blue and one empty entry: the two events without a colour share it.
    EXPECT_EQ(all.value(u"2024-05-12"_s).size(), 5);
    EXPECT_TRUE(CalendarMonthGrid::eventColors(may.days(), events, 0, utc).isEmpty());
}
