/*
 * Checks the rules that order agenda events, group them by day, pick which to show and find the
 * moments when the display must change. Each test builds events around one fixed day with at(),
 * passes the current time explicitly and compares ids or dates, so no result depends on the real
 * clock. Day limits come from a calendar with its own time zone, which matters where a day does
 * not have 24 hours. The last cases feed in events that end before they start or have no valid
 * start, and expect finite answers.
 */
#include "kit/widgets/calendar/AgendaRules.h"

#include "tests/kit/widgets/calendar/CalendarFixtures.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::AgendaCountdown;
using kit::AgendaEvent;
namespace rules = kit::AgendaRules;

const kit::LocalCalendar utcCalendar = calendarOf("en_US", "UTC");
const kit::LocalCalendar berlin = calendarOf("de_DE", "Europe/Berlin");
const QDate day(2024, 5, 8);

// A UTC time on the fixed day, or the given number of days after it; at(0, 0, 0, 1) is the
// midnight that ends the day.
kit::Date at(int hour, int minute = 0, int second = 0, int days = 0)
{
    return clock(utcCalendar, day.addDays(days), QTime(hour, minute, second));
}

QStringList ids(const QList<AgendaEvent> &events)
{
    QStringList list;
    for (const AgendaEvent &event : events)
        list.append(event.id);
    return list;
}

} // namespace

TEST(AgendaRules, AgendaOrderAndStartOrder)
{
    const AgendaEvent early = timedEvent("e", at(8), at(9));
    const AgendaEvent whole = allDayEvent("w", at(0), at(0, 0, 0, 1));
    const AgendaEvent b = timedEvent("2", at(10), at(11), "B"), a = timedEvent("3", at(10), at(11), "A");
    const AgendaEvent a2 = timedEvent("1", at(10), at(11), "A");
    QList<AgendaEvent> events{b, a, early, whole, a2};
    rules::sortInAgendaOrder(events);
    // The all-day event comes first, then the earliest start. The three events at 10:00 are
    // ordered by title, and the two titled "A" by id, which gives 1, 3, 2.
    EXPECT_EQ(ids(events), (QStringList{u"w"_s, u"e"_s, u"1"_s, u"3"_s, u"2"_s}));
    // Here equal starts are ordered by id without regard to title, unlike the agenda order above,
    // and the all-day event is left out.
    EXPECT_EQ(ids(rules::timedAhead({b, a, a2, whole}, at(7))), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    // Canonically equivalent titles are equal, and order is by code point, not by locale.
    EXPECT_FALSE(rules::precedes(timedEvent("x", at(1), at(2), "e\u0301"), timedEvent("x", at(1), at(2), "\u00e9")));
    // "Z" is U+005A and "a" is U+0061, so the capital comes first; a locale's order would usually
    // put "a" before "Z".
    EXPECT_TRUE(rules::precedes(timedEvent("x", at(1), at(2), "Z"), timedEvent("x", at(1), at(2), "a")));
}

TEST(AgendaRules, DaysListEveryEventThatOverlapsThem)
{
    // Three cases around the same midnight: one event crosses it, one ends on it and one has no
    // length and lies on it. They belong to both days, to the first day and to the second day
    // respectively.
    const AgendaEvent acrossMidnight = timedEvent("night", at(23), at(1, 0, 0, 1));
    const AgendaEvent toMidnight = timedEvent("late", at(22), at(0, 0, 0, 1));
    const AgendaEvent instant = timedEvent("instant", at(0, 0, 0, 1), at(0, 0, 0, 1));
    const QList<kit::AgendaDay> days = rules::days({instant, toMidnight, acrossMidnight}, at(15), 3, utcCalendar);
    ASSERT_EQ(days.size(), 3);
    // The list starts at the midnight before the given moment, although that moment is 15:00.
    EXPECT_EQ(days[0].date, at(0));
    EXPECT_EQ(ids(days[0].events), (QStringList{u"late"_s, u"night"_s}));
    EXPECT_EQ(ids(days[1].events), (QStringList{u"night"_s, u"instant"_s}));
    EXPECT_TRUE(days[2].events.isEmpty());
    EXPECT_TRUE(rules::days({}, at(15), 0, utcCalendar).isEmpty());

    // Across the change to summer time a day has 23 hours.
    const QList<kit::AgendaDay> spring = rules::days({}, clock(berlin, {2024, 3, 30}, {12, 0}), 3, berlin);
    ASSERT_EQ(spring.size(), 3);
    EXPECT_EQ(spring[1].date.secondsSince(spring[0].date), 86400);
    // Berlin skips an hour on 31 March 2024, so adding 86400 seconds would miss the next midnight
    // by an hour.
    EXPECT_EQ(spring[2].date.secondsSince(spring[1].date), 23 * 3600);
    const AgendaEvent lastHour = timedEvent("x", clock(berlin, {2024, 3, 31}, {23, 30}), clock(berlin, {2024, 3, 31}, {23, 45}));
    EXPECT_EQ(rules::days({lastHour}, spring[0].date, 3, berlin)[1].events.size(), 1);
    EXPECT_TRUE(rules::days({lastHour}, kit::Date{std::numeric_limits<double>::quiet_NaN()}, 3, berlin).isEmpty());
}

TEST(AgendaRules, FocusUpNextAndTrimming)
{
    const AgendaEvent a = timedEvent("a", at(10), at(11)), b = timedEvent("b", at(10, 30), at(11));
    // At 10:15 a is under way until 11:00, yet b, which begins at 10:30, takes the focus. In the
    // next case a ends at 10:30, just as b begins, and keeps it.
    EXPECT_EQ(rules::focus({a, b}, at(10, 15))->id, u"b"_s);
    const AgendaEvent shortA = timedEvent("a", at(10), at(10, 30));
    EXPECT_EQ(rules::focus({shortA, b}, at(10, 15))->id, u"a"_s);
    EXPECT_EQ(rules::focus({allDayEvent("d", at(0), at(0, 0, 0, 1))}, at(10)), std::nullopt);
    EXPECT_EQ(rules::focus({a}, at(12)), std::nullopt);

    const AgendaEvent c = timedEvent("c", at(12), at(13)), sameStart = timedEvent("s", at(12), at(14));
    EXPECT_EQ(ids(rules::upNext({a, c, sameStart}, at(11, 30), 1)), QStringList{u"c"_s});
    // At 11:30 a has ended, so asking for five gives two, in start order whatever the input order.
    EXPECT_EQ(ids(rules::upNext({sameStart, c, a}, at(11, 30), 5)), (QStringList{u"c"_s, u"s"_s}));
    EXPECT_TRUE(rules::upNext({a, c}, at(11, 30), 0).isEmpty());

    QList<AgendaEvent> six;
    // Six one-hour events from 8:00 on. At 10:30 events 0 and 1 have ended and event 2 is under
    // way.
    for (int i = 0; i < 6; ++i)
        six.append(timedEvent(QByteArray::number(i).constData(), at(8 + i), at(9 + i)));
    // When everything fits the limit nothing is removed, not even events that have ended.
    const auto [five, noneHidden] = rules::trimmed(six.first(5), 5, at(10, 30));
    EXPECT_EQ(five.size(), 5);
    EXPECT_EQ(noneHidden, 0);
    // With more events than the limit, one fewer than the limit is shown: 5 gives 4. The ended
    // events 0 and 1 go first, and shown plus hidden still add up to 6.
    const auto [shown, hidden] = rules::trimmed(six, 5, at(10, 30));
    EXPECT_EQ(ids(shown), (QStringList{u"2"_s, u"3"_s, u"4"_s, u"5"_s}));
    EXPECT_EQ(hidden, 2);
    const auto [nothing, all] = rules::trimmed(six, 0, at(10, 30));
    EXPECT_TRUE(nothing.isEmpty());
    EXPECT_EQ(all, 6);
}

TEST(AgendaRules, Countdowns)
{
    const kit::Date now = at(10);
    // Minutes are rounded up, so 30 seconds give 1 and 61 seconds give 2. At its start an event is
    // happening and at its end it is over. "Tomorrow" follows the calendar day, not the distance:
    // 0:30 the next day is 14.5 hours away and still counts.
    const struct {
        const char *name;
        AgendaEvent event;
        AgendaCountdown countdown;
    } rows[] = {
        {"in_30_seconds", timedEvent("x", at(10, 0, 30), at(11)), AgendaCountdown::startsIn(1)},
        {"in_61_seconds", timedEvent("x", at(10, 1, 1), at(11)), AgendaCountdown::startsIn(2)},
        {"starting_now", timedEvent("x", now, at(11)), AgendaCountdown::happening(at(11))},
        {"ending_now", timedEvent("x", at(9), now), AgendaCountdown::over()},
        {"tomorrow_night", timedEvent("x", at(0, 30, 0, 1), at(1, 0, 0, 1)), AgendaCountdown::tomorrow(at(0, 30, 0, 1))},
        {"in_two_days", timedEvent("x", at(9, 0, 0, 2), at(10, 0, 0, 2)), AgendaCountdown::later(at(9, 0, 0, 2))},
        {"all_day_today", allDayEvent("x", at(0), at(0, 0, 0, 1)), AgendaCountdown::allDay()},
        {"all_day_tomorrow", allDayEvent("x", at(0, 0, 0, 1), at(0, 0, 0, 2)), AgendaCountdown::tomorrow(at(0, 0, 0, 1))},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(rules::countdown(row.event, now, utcCalendar), row.countdown);
    }
}

TEST(AgendaRules, NextChangesAndRefreshMoments)
{
    const AgendaEvent event = timedEvent("x", at(10), at(11));
    EXPECT_EQ(rules::nextChange({}, at(9), utcCalendar), at(0, 0, 0, 1));
    // The changes are 600 seconds before the start, the start, the end and the next midnight. The
    // answer is strictly later than the given time: at 10:00 it is 11:00, not 10:00 again.
    EXPECT_EQ(rules::nextChange({event}, at(9, 45), utcCalendar), at(9, 50));
    EXPECT_EQ(rules::nextChange({event}, at(9, 55), utcCalendar), at(10));
    EXPECT_EQ(rules::nextChange({event}, at(10), utcCalendar), at(11));
    EXPECT_EQ(rules::nextChange({event}, at(11), utcCalendar), at(0, 0, 0, 1));

    EXPECT_TRUE(rules::refreshDates({event}, at(9), at(12), 0, {300}, utcCalendar).isEmpty());
    // The lead times are seconds before the start: 600 gives 9:50 and 300 gives 9:55, while 7200
    // gives 8:00, before the range, and is dropped. Although 9:50 is also a regular change, it is
    // listed once.
    EXPECT_EQ(rules::refreshDates({event, allDayEvent("d", at(0), at(0, 0, 0, 1))}, at(9), at(12), 10, {600, 300, 7200},
                                  utcCalendar),
              (QList<kit::Date>{at(9, 50), at(9, 55), at(10), at(11)}));
    // The limit of three keeps the earliest moments, so the midnights later in the range are cut
    // off.
    EXPECT_EQ(rules::refreshDates({event}, at(9), at(0, 0, 0, 3), 3, {}, utcCalendar),
              (QList<kit::Date>{at(9, 50), at(10), at(11)}));
    // End before start, and not-a-number moments, give a finite answer.
    const AgendaEvent backwards = timedEvent("b", at(12), at(11));
    const AgendaEvent nowhere = timedEvent("n", kit::Date{std::numeric_limits<double>::quiet_NaN()}, at(11));
    // The final midnight equals the end of the range and is included. A backwards event still
    // yields its end at 11:00 and its lead moment, 12:00 - 60 seconds = 11:59.
    EXPECT_EQ(rules::refreshDates({backwards, nowhere}, at(9), at(0, 0, 0, 2), 100, {60}, utcCalendar),
              (QList<kit::Date>{at(11), at(11, 59), at(0, 0, 0, 1), at(0, 0, 0, 2)}));
}

// A store that hands over a flood of events, some backwards or nowhere in time, still gives
// finite answers.
TEST(AgendaRules, AFloodOfOddEventsEndsWithAnAnswer)
{
    QList<AgendaEvent> flood;
    flood.reserve(100'000);
    // Starts run minute by minute through two days (2880 minutes) and then repeat, about 35 events
    // a minute. Every seventh event ends a minute before it starts, and every thousandth has a
    // start that is not a number.
    for (int i = 0; i < 100'000; ++i) {
        const kit::Date start = at(0).adding((i % 2880) * 60.0);
        const kit::Date end = i % 7 == 0 ? start.adding(-60) : start.adding(600);
        flood.append(timedEvent("f", i % 1000 == 0 ? kit::Date{std::numeric_limits<double>::quiet_NaN()} : start, end));
    }
    const QList<kit::AgendaDay> days = rules::days(flood, at(12), 2, utcCalendar);
    ASSERT_EQ(days.size(), 2);
    EXPECT_GT(days[0].events.size(), 0);
    EXPECT_TRUE(rules::focus(flood, at(12)).has_value());
    // A limit of 10 shows 9, by the same rule as with the six events above.
    EXPECT_EQ(rules::trimmed(flood, 10, at(12)).first.size(), 9);
    EXPECT_LE(rules::refreshDates(flood, at(12), at(14), 20, {60}, utcCalendar).size(), 20);
}
