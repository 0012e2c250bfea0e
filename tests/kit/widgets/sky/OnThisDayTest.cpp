/*
 * Checks how one item from an earlier year is chosen for a given day. Nearness in the year comes
 * first, then favourites narrow the pool, and a rotation steps through what is left by date and
 * then by id, one place a day. Distances run around a circle of 366 days, so late December is
 * close to early January. The helpers build moments in Berlin time, and the calendar passed along
 * decides which local day each one falls on.
 */
#include "kit/widgets/sky/OnThisDay.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

using Candidate = kit::OnThisDay::Candidate;
namespace OnThisDay = kit::OnThisDay;
using namespace Qt::StringLiterals;

namespace {

// Noon leaves room on both sides, so a clock change of an hour could not push a moment into a
// neighbouring day.
kit::Date berlin(int year, int month, int day, int hour = 12)
{
    return skyTime("Europe/Berlin", year, month, day, hour);
}

// Items lie at 09:00 while the day asked about is usually given at noon, so a match depends on the
// day and not on equal moments.
Candidate item(const char *id, int year, int month, int day, bool favourite = false)
{
    return Candidate{QString::fromUtf8(id), berlin(year, month, day, 9), favourite};
}

// The ids chosen on `days` consecutive days from `first`.
QStringList picks(const QList<Candidate> &candidates, kit::Date first, int days, const icu::Calendar &calendar)
{
    QStringList ids;
    for (int i = 0; i < days; ++i) {
        // Steps are fixed spans of 24 hours, not calendar days.
        const std::optional<Candidate> chosen = OnThisDay::pick(candidates, first.adding(86400.0 * i), calendar);
        // A day without a choice still adds an entry, so position i in the result is always day i.
        ids.append(chosen ? chosen->id : QStringLiteral("none"));
    }
    return ids;
}

} // namespace

TEST(OnThisDayTest, PoolsFavouritesAndRotation)
{
    const auto calendar = skyCalendar("Europe/Berlin");
    const kit::Date today = berlin(2025, 3, 12);
    // Listed out of date order, so the rotation below holds only if the pool is sorted first.
    const QList<Candidate> three{item("2023", 2023, 3, 12), item("2019", 2019, 3, 12), item("2021", 2021, 3, 12)};

    // Each day moves one place on through the pool in date order.
    const QStringList week = picks(three, today, 3, *calendar);
    EXPECT_EQ(QSet<QString>(week.begin(), week.end()), (QSet<QString>{u"2019"_s, u"2021"_s, u"2023"_s}));
    // Where the rotation stands on a given day is not fixed here; only the steps from there are
    // checked. After "2023" at index 2 comes (2 + 1) % 3 = 0, which is "2019" again.
    const qsizetype first = QStringList{u"2019"_s, u"2021"_s, u"2023"_s}.indexOf(week[0]);
    EXPECT_EQ(week[1], (QStringList{u"2019"_s, u"2021"_s, u"2023"_s}[(first + 1) % 3]));
    // Within a day the choice never changes.
    EXPECT_EQ(OnThisDay::pick(three, berlin(2025, 3, 12, 0), *calendar),
              OnThisDay::pick(three, berlin(2025, 3, 12, 23), *calendar));

    QList<Candidate> favoured = three;
    // Index 2 is "2021". As the only favourite it becomes the whole pool, so the rotation has
    // nowhere else to go.
    favoured[2].isFavorite = true;
    EXPECT_EQ(picks(favoured, today, 3, *calendar), (QStringList{u"2021"_s, u"2021"_s, u"2021"_s}));

    // A favourite farther away never displaces a nearer item.
    const QList<Candidate> near{item("far favourite", 2020, 3, 17, true), item("near", 2020, 3, 10)};
    // 17 March is 5 days from today and 10 March is 2, so a window of 3 days holds only the
    // second.
    EXPECT_EQ(OnThisDay::pick(near, today, *calendar)->id, u"near");

    // Items of this year or later are never chosen.
    EXPECT_EQ(OnThisDay::pick({item("this year", 2025, 3, 12), item("next year", 2026, 3, 12)}, today, *calendar),
              std::nullopt);
    EXPECT_EQ(OnThisDay::pick({}, today, *calendar), std::nullopt);
    // An invalid day gives no choice, and an invalid item is passed over even when it is a
    // favourite.
    EXPECT_EQ(OnThisDay::pick(three, kit::Date{std::nan("")}, *calendar), std::nullopt);
    EXPECT_EQ(OnThisDay::pick({Candidate{u"bad"_s, kit::Date{std::nan("")}, true}}, today, *calendar), std::nullopt);
}

TEST(OnThisDayTest, EqualMomentsOrderedById)
{
    const auto calendar = skyCalendar("Europe/Berlin");
    // All four share one moment, so only the ids can order them. Comparing UTF-16 units would put
    // the emoji first of the last two, because its surrogate 0xD83D is below 0xFF41.
    const QList<Candidate> same{item("b", 2020, 5, 1), item("a", 2020, 5, 1), item("\U0001F600", 2020, 5, 1),
                                item("\uFF41", 2020, 5, 1)};
    const QStringList ids = picks(same, berlin(2025, 5, 1), 4, *calendar);
    // Code point order: the supplementary character comes after U+FF41.
    const QStringList order{u"a"_s, u"b"_s, u"\uFF41"_s, u"\U0001F600"_s};
    const qsizetype first = order.indexOf(ids[0]);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(ids[i], order[(first + i) % 4]);
}

TEST(OnThisDayTest, DaysOfTheLeapYearCircle)
{
    const auto calendar = skyCalendar("Europe/Berlin");
    // 28 December is day 363 and 3 January day 3; they are 360 apart one way and 366 - 360 = 6 the
    // other, and the shorter way counts. 29 February keeps its place in common years, so 28
    // February and 1 March are 2 apart. 1 January to 2 July is 184 - 1 = 183, half the circle and
    // the largest distance there is.
    const struct {
        kit::Date a;
        kit::Date b;
        int distance;
    } rows[] = {
        {berlin(2024, 2, 29), berlin(2025, 2, 28), 1},
        {berlin(2024, 2, 29), berlin(2025, 3, 1), 1},
        {berlin(2023, 2, 28), berlin(2025, 3, 1), 2},
        {berlin(2024, 12, 31), berlin(2025, 1, 1), 1},
        {berlin(2024, 12, 28), berlin(2025, 1, 3), 6},
        {berlin(2024, 1, 1), berlin(2025, 7, 2), 183},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.distance);
        EXPECT_EQ(OnThisDay::dayDistance(row.a, row.b, *calendar), row.distance);
        EXPECT_EQ(OnThisDay::dayDistance(row.b, row.a, *calendar), row.distance);
    }
    EXPECT_EQ(OnThisDay::dayIndex(berlin(2025, 1, 1), *calendar), 1);
    // Day 61 although 2025 has no 29 February: dates from March on are numbered as in a leap year,
    // which gives a date the same index every year.
    EXPECT_EQ(OnThisDay::dayIndex(berlin(2025, 3, 1), *calendar), 61);
    EXPECT_EQ(OnThisDay::dayIndex(berlin(2024, 2, 29), *calendar), 60);
    EXPECT_EQ(OnThisDay::dayIndex(berlin(2025, 12, 31), *calendar), 366);
    // The day of the year is the local one: 23:30 UTC on 31 December is New Year in Berlin.
    EXPECT_EQ(OnThisDay::dayIndex(utcTime(2025, 12, 31, 23, 30), *calendar), 1);
}

TEST(OnThisDayTest, YearsAgo)
{
    const auto calendar = skyCalendar("Europe/Berlin");
    // The calendar years are subtracted, so six days across New Year already count as 1. Within
    // the same year the result is raised to 1 and not left at 0.
    EXPECT_EQ(OnThisDay::yearsAgo(berlin(2024, 12, 28), berlin(2025, 1, 3), *calendar), 1);
    EXPECT_EQ(OnThisDay::yearsAgo(berlin(2015, 1, 3), berlin(2025, 1, 3), *calendar), 10);
    EXPECT_EQ(OnThisDay::yearsAgo(berlin(2025, 1, 1), berlin(2025, 1, 3), *calendar), 1);
    const std::optional<Candidate> chosen = OnThisDay::pick({item("december", 2024, 12, 28)}, berlin(2025, 1, 3), *calendar);
    ASSERT_TRUE(chosen);
    EXPECT_EQ(chosen->id, u"december");

    // Only 1 takes the singular. The text function does not raise 0 to 1 as yearsAgo does.
    const struct {
        int years;
        const char *text;
    } rows[] = {{1, "1 year ago"}, {2, "2 years ago"}, {10, "10 years ago"}, {0, "0 years ago"}};
    for (const auto &row : rows)
        EXPECT_EQ(OnThisDay::yearsAgoText(row.years), QString::fromLatin1(row.text));
    // The last window equals the largest distance on the circle, so it reaches every day of the
    // year.
    EXPECT_EQ(OnThisDay::windowDays, (std::array<int, 6>{0, 3, 10, 31, 92, 183}));
}
