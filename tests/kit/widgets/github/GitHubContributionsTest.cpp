/*
 * Tests the sums a contribution calendar works out from its weeks: streaks, the latest week's
 * total, month marks and the grid of levels. The calendars are filled by hand, without the reader,
 * so they can hold dates, weekdays and levels that are out of range.
 */
#include "kit/widgets/github/GitHubContributions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Day = kit::GitHubContributionDay;
using Start = kit::GitHubContributions::MonthStart;

// One week per count, each a single day.
kit::GitHubContributions daily(const QList<qint64> &counts)
{
    kit::GitHubContributions calendar;
    // Dates are padded to two digits, so the first count falls on 2024-05-01 and text order is
    // also day order.
    for (qsizetype i = 0; i < counts.size(); ++i)
        calendar.weeks.append({Day{.date = u"2024-05-%1"_s.arg(i + 1, 2, 10, QChar(u'0')), .count = counts[i]}});
    return calendar;
}

// The second day of each week has a date that cannot be read, so a result can only come from the
// week's first day.
kit::GitHubContributions firstDays(const QStringList &dates)
{
    kit::GitHubContributions calendar;
    for (const QString &date : dates)
        calendar.weeks.append({Day{.date = date}, Day{.date = u"x"_s}});
    return calendar;
}

TEST(GitHubContributions, Streaks)
{
    // One empty day at the end does not break the current streak, but two do: {0, 3, 0} gives 1
    // and {2, 0, 0} gives 0. In {1, 0, 2, 3, 0} both streaks are the run 2, 3.
    const std::array<std::tuple<QList<qint64>, qint64, qint64>, 7> rows{{
        {{}, 0, 0},
        {{0, 3, 0}, 1, 1},
        {{2, 0, 0}, 0, 1},
        {{0, 5}, 1, 1},
        {{1, 0, 2, 3, 0}, 2, 2},
        {{4, 4, 4}, 3, 3},
        {{0}, 0, 0},
    }};
    for (const auto &[counts, current, longest] : rows) {
        EXPECT_EQ(daily(counts).currentStreak(), current) << counts.size();
        EXPECT_EQ(daily(counts).longestStreak(), longest) << counts.size();
    }
    kit::GitHubContributions week = daily({1, 2});
    week.weeks.last().append(Day{.date = u"2024-05-09"_s, .count = 5});
    // Only the last week counts: 2 + 5 = 7, without the 1 of the week before.
    EXPECT_EQ(week.latestWeekTotal(), 7);
    EXPECT_EQ(week.days().size(), 3);
    EXPECT_EQ(kit::GitHubContributions().latestWeekTotal(), 0);
}

TEST(GitHubContributions, MonthStarts)
{
    // The opening week is marked when it starts on the 1st, as in the next check, but not on the
    // 2nd as here. Later weeks are marked when the month changes.
    EXPECT_EQ(firstDays({u"2024-06-02"_s, u"2024-06-09"_s, u"2024-06-30"_s, u"2024-07-07"_s}).monthStarts(),
              (QList<Start>{Start{3, 7}}));
    EXPECT_EQ(firstDays({u"2024-06-01"_s, u"2024-06-08"_s, u"2024-07-06"_s}).monthStarts(),
              (QList<Start>{Start{0, 6}, Start{2, 7}}));
    // A first week that cannot be read: the next one counts as a change.
    EXPECT_EQ(firstDays({u"2024-06"_s, u"2024-06-09"_s, u"2024--07-07"_s, u"2024-x-1"_s}).monthStarts(),
              (QList<Start>{Start{1, 6}, Start{2, 7}}));
}

TEST(GitHubContributions, LevelsByWeekday)
{
    kit::GitHubContributions calendar;
    calendar.weeks = {
        {Day{.date = u"a"_s, .weekday = 0, .level = 2}, Day{.date = u"b"_s, .weekday = 6, .level = 9}},
        {Day{.date = u"c"_s, .weekday = 3, .level = -1}, Day{.date = u"d"_s, .weekday = 3, .level = 1},
         Day{.date = u"e"_s, .weekday = 7, .level = 4}},
    };
    EXPECT_TRUE(calendar.levels(0).isEmpty());
    EXPECT_TRUE(calendar.levels(-3).isEmpty());
    const auto all = calendar.levels(50);
    ASSERT_EQ(all.size(), 2);
    using Column = QList<std::optional<qint64>>;
    // A column has seven slots by weekday, empty where no day falls. Level 9 is held to 4.
    EXPECT_EQ(all[0], (Column{2, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 4}));
    // Two days share weekday 3 and the later one's level 1 stands; weekday 7 has no slot.
    EXPECT_EQ(all[1], (Column{std::nullopt, std::nullopt, std::nullopt, 1, std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(calendar.levels(1), QList<Column>{all[1]});
    calendar.weeks.last().first().level = -1;
    // Without the day that covered it, the level of -1 shows, raised to 0.
    calendar.weeks.last().removeAt(1);
    EXPECT_EQ(calendar.levels(1)[0][3], 0);
}

} // namespace
