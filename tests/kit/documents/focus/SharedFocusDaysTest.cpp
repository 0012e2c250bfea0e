/*
 * Checks the daily focus tallies kept per app: folding in new numbers, dropping old days, reading
 * JSON that may be damaged, and summing into day and week totals. Adding also prunes and sorts, so
 * several tests compare the whole tally list rather than one entry. Extreme 64-bit values and a
 * week containing a clock change cover the limits of the arithmetic.
 */
#include "kit/documents/focus/SharedFocusDays.h"
#include "kit/foundation/LocalCalendar.h"

#include "tests/kit/documents/common/BerlinDays.h"

#include <gtest/gtest.h>

#include <QJsonDocument>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedFocusDays;
using Tally = SharedFocusDays::Tally;
using Total = SharedFocusDays::Total;

const QString a = u"app.orlanthe.a"_s;
const QString b = u"app.orlanthe.b"_s;

// The failed check does not end the test, so an empty document is returned and the caller can go
// on without touching a missing value.
SharedFocusDays decoded(const char *json)
{
    const auto days = kit::json::Codec<SharedFocusDays>::read(QJsonDocument::fromJson(json).object());
    EXPECT_TRUE(days.has_value()) << json;
    return days.value_or(SharedFocusDays{});
}

} // namespace

// Numbers for the same day and app are running totals, not increments: adding 25 twice leaves 25.
// Minutes and rounds each keep their own maximum, so 50/2 followed by 10/3 becomes 50/3.
TEST(SharedFocusDays, AddKeepsTheLargerNumbers)
{
    const QString day = u"2025-03-07"_s;
    struct Step {
        Total added;
        QList<Tally> after;
    };
    // Carried through all the steps, so each expected list depends on the ones before it.
    SharedFocusDays days;
    for (const Step &step : {Step{{25, 1}, {{day, a, 25, 1}}}, Step{{25, 1}, {{day, a, 25, 1}}},
                             Step{{50, 2}, {{day, a, 50, 2}}}, Step{{10, 3}, {{day, a, 50, 3}}},
                             Step{{-5, -1}, {{day, a, 50, 3}}}}) {
        days.add(step.added, day, a, day);
        EXPECT_EQ(days.tallies, step.after) << step.added.minutes << "/" << step.added.rounds;
    }

    SharedFocusDays fresh;
    // Nothing above zero in either number creates no tally. One positive number is enough, and the
    // negative one is then stored as 0.
    fresh.add({0, 0}, day, a, day);
    fresh.add({-5, 0}, day, a, day);
    EXPECT_TRUE(fresh.tallies.isEmpty());
    fresh.add({-5, 2}, day, a, day);
    EXPECT_EQ(fresh.tallies, (QList<Tally>{{day, a, 0, 2}}));

    // Different apps keep separate tallies, and the day's total adds them up: 25 + 25 minutes and
    // 1 + 1 rounds.
    SharedFocusDays two;
    two.merge({{day, {25, 1}}}, a, day);
    two.merge({{day, {25, 1}}}, b, day);
    EXPECT_EQ(two.tallies.size(), 2);
    EXPECT_EQ(two.total(day), (Total{50, 2}));
    EXPECT_EQ(two.total(u"2025-03-06"_s), Total::zero());
}

TEST(SharedFocusDays, PrunesToSevenDaysAndSorts)
{
    SharedFocusDays days;
    for (const char *day : {"2025-03-11", "2025-03-03", "2025-03-04", "2025-02-28", "2025-03-10"})
        days.tallies.append({QString::fromLatin1(day), a, 1, 1});
    const SharedFocusDays unpruned = days;
    // Without a valid day there is no window to measure, so prune leaves the list alone, including
    // its unsorted order.
    for (const QString &notADay : {u"soon"_s, u"2025-13-01"_s}) {
        SharedFocusDays kept = days;
        kept.prune(notADay);
        EXPECT_EQ(kept, unpruned) << notADay.toStdString();
    }
    // The window is seven days counting the given one, 4 to 10 March. The 3rd falls out, while the
    // 11th stays because later days are not pruned.
    days.prune(u"2025-03-10"_s);
    QStringList kept;
    for (const Tally &tally : std::as_const(days.tallies))
        kept.append(tally.day);
    EXPECT_EQ(kept, (QStringList{u"2025-03-04"_s, u"2025-03-10"_s, u"2025-03-11"_s}));
    // The last argument is the day pruning counts from, so this old tally is gone by the time add
    // returns.
    days.add({5, 1}, u"2025-02-01"_s, a, u"2025-03-10"_s);
    EXPECT_EQ(days.tallies.size(), 3);

    // All three days are inside the window, so this shows the sorting alone: by day, then by app.
    SharedFocusDays unsorted{.tallies = {{u"2025-03-05"_s, b, 1, 1}, {u"2025-03-06"_s, a, 1, 1}, {u"2025-03-05"_s, a, 1, 1}}};
    unsorted.prune(u"2025-03-06"_s);
    EXPECT_EQ(unsorted.tallies, (QList<Tally>{{u"2025-03-05"_s, a, 1, 1}, {u"2025-03-05"_s, b, 1, 1}, {u"2025-03-06"_s, a, 1, 1}}));
}

TEST(SharedFocusDays, ReadsLenientlyAndSumsWithoutOverflow)
{
    // The second tally lacks its numbers and is skipped without losing the first; the unknown key
    // is ignored and not written back.
    const SharedFocusDays one = decoded(R"({"tallies": [{"day": "2025-03-05", "app": "x", "minutes": 5, "rounds": 1},
                                                        {"day": "2025-03-05", "app": "y"}], "extra": 1})");
    EXPECT_EQ(one.version, 1);
    EXPECT_EQ(one.tallies, (QList<Tally>{{u"2025-03-05"_s, u"x"_s, 5, 1}}));
    EXPECT_FALSE(one.toJson().contains(u"extra"_s));
    EXPECT_EQ(decoded(R"({"version": "1", "tallies": 3})"), SharedFocusDays{});
    // Wrongly typed fields fall back to defaults, but a value that is not an object, or a single
    // tally with a number missing, gives no result at all.
    EXPECT_FALSE(kit::json::Codec<SharedFocusDays>::read(QJsonValue(QJsonArray{})).has_value());
    EXPECT_FALSE(kit::json::Codec<Tally>::read(QJsonDocument::fromJson(R"({"day": "d", "app": "x", "minutes": 1})").object()));

    // Tallies another program wrote out of every range: the one too large for 64 bits is
    // skipped, the others sum in stored order, held at the ends instead of wrapping, and a
    // fold raises a negative tally to 0.
    const SharedFocusDays huge = decoded(R"({"tallies": [
        {"day": "2025-03-05", "app": "x", "minutes": 9223372036854775807, "rounds": 1},
        {"day": "2025-03-05", "app": "y", "minutes": 9223372036854775807, "rounds": -9223372036854775808},
        {"day": "2025-03-05", "app": "z", "minutes": 9223372036854775808, "rounds": 1},
        {"day": "2025-03-05", "app": "w", "minutes": -4, "rounds": -9223372036854775808}]})");
    EXPECT_EQ(huge.tallies.size(), 3);
    // Minutes: max + max is held at max, then -4 gives max - 4. Rounds: 1 + min is min + 1, and
    // adding min again is held at min. Another order could give another sum.
    EXPECT_EQ(huge.total(u"2025-03-05"_s), (Total{std::numeric_limits<qint64>::max() - 4, std::numeric_limits<qint64>::min()}));
    SharedFocusDays folded = huge;
    folded.add({0, 0}, u"2025-03-05"_s, u"w"_s, u"2025-03-05"_s);
    // The fold also sorts, which moves w ahead of x and y to the front.
    EXPECT_EQ(folded.tallies.front().minutes, 0);
    // The largest 64-bit number must survive the trip through JSON; a double could not hold it
    // exactly.
    const auto back = kit::json::Codec<SharedFocusDays>::read(folded.toJson());
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, folded);
}

TEST(SharedFocusDays, WeekRowsFollowTheLocaleAcrossSummerTime)
{
    // Wednesday 26 March 2025 in Berlin; summer time begins on Sunday the 30th.
    const kit::Date now = berlinTime(QDate(2025, 3, 26), QTime(15, 0));
    const SharedFocusDays days{.tallies = {{u"2025-03-24"_s, a, 25, 1}, {u"2025-03-24"_s, b, 50, 2}, {u"2025-03-30"_s, a, 5, 1}}};
    struct Case {
        const char *locale;
        QDate first;
        int todayIndex;
    };
    // The locale picks the first weekday. Wednesday is index 2 in a week starting Monday the 24th
    // and index 3 in one starting Sunday the 23rd.
    for (const Case &c : {Case{"en_GB", QDate(2025, 3, 24), 2}, Case{"en_US", QDate(2025, 3, 23), 3}}) {
        const kit::LocalCalendar calendar{QLocale(QString::fromLatin1(c.locale)), berlinZone()};
        const QList<kit::FocusWeekDay> rows = days.week(now, calendar);
        ASSERT_EQ(rows.size(), 7) << c.locale;
        for (int i = 0; i < 7; ++i) {
            const QDate day = c.first.addDays(i);
            EXPECT_EQ(rows[i].date, berlinTime(day, QTime(0, 0))) << c.locale << i;
            EXPECT_EQ(rows[i].key, day.toString(Qt::ISODate)) << c.locale << i;
            EXPECT_EQ(rows[i].isToday, i == c.todayIndex) << c.locale << i;
            // Today itself does not count as ahead.
            EXPECT_EQ(rows[i].isAhead, i > c.todayIndex) << c.locale << i;
            EXPECT_EQ(rows[i].total, days.total(rows[i].key));
        }
    }
    const kit::LocalCalendar monday{QLocale(u"en_GB"_s), berlinZone()};
    const QList<kit::FocusWeekDay> rows = days.week(now, monday);
    // Both apps add up on Monday, 25 + 50 minutes and 1 + 2 rounds; a day without tallies still
    // has a row, with a zero total.
    EXPECT_EQ(rows[0].total, (Total{75, 3}));
    EXPECT_EQ(rows[1].total, Total::zero());
    EXPECT_EQ(rows[6].total, (Total{5, 1}));
}
