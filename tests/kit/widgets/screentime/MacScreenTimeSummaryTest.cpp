/*
 * Checks the way from use records to day summaries. Spans are merged per application for the
 * application list and across applications for the total, and the hours are filled by the local
 * clock. These steps are tested with hand-made records first. summaries is then run on a generated
 * database, where several days come from one call and a failed read gives nothing.
 */
#include "kit/widgets/screentime/MacScreenTimeSummary.h"

#include "tests/kit/widgets/screentime/KnowledgeFixture.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

using kit::MacScreenTimeApp;
using kit::MacScreenTimeDay;
using kit::MacScreenTimeRecord;
namespace MacScreenTime = kit::MacScreenTime;
using namespace Qt::StringLiterals;

namespace {

kit::Date at(int day, int hour, int minute = 0)
{
    return berlinAt(2026, 3, day, hour, minute);
}

// The window ends at the next day's midnight instead of 24 hours after the start, so the length of
// the day follows the calendar.
MacScreenTimeDay summaryOf(const QList<MacScreenTimeRecord> &records, int day, const QSet<QString> &excluding = {})
{
    return MacScreenTime::daySummary(records, at(day, 0), at(day + 1, 0), screenTimeZone(), excluding);
}

} // namespace

TEST(MacScreenTimeSummaryTest, MergesSpans)
{
    using Span = MacScreenTime::Span;
    // The input is out of order. 10–20 and 20–25 only touch and still join to 10–25; 30–40 and
    // 35–50 overlap and become 30–50.
    EXPECT_EQ(MacScreenTime::mergedSpans({{30, 40}, {10, 20}, {20, 25}, {35, 50}, {60, 61}}),
              (QList<Span>{{10, 25}, {30, 50}, {60, 61}}));
    EXPECT_EQ(MacScreenTime::mergedSpans({}), QList<Span>{});
    // A span inside a longer one must not pull the end back from 100 to 20.
    EXPECT_EQ(MacScreenTime::mergedSpans({{0, 100}, {10, 20}}), (QList<Span>{{0, 100}}));
}

TEST(MacScreenTimeSummaryTest, DaySummaries)
{
    const struct {
        const char *what;
        QList<MacScreenTimeRecord> records;
        // Time in which at least one application was in use. It can be less than the sum over the
        // applications: 5400 against 7200 in the case of two that overlap.
        double total;
        QList<MacScreenTimeApp> apps;
        // The latest end among the records that count: with excluded ones running to 23:00 it
        // still says 10:00.
        std::optional<kit::Date> last;
    } rows[] = {
        {"a use over midnight counts its part of the day", {useOf("com.a", at(9, 23), at(10, 1))}, 3600,
         {{u"com.a"_s, 3600}}, at(10, 1)},
        {"one application's overlaps count once",
         {useOf("com.a", at(10, 9, 10), at(10, 9, 40)), useOf("com.a", at(10, 9, 30), at(10, 9, 50))}, 2400,
         {{u"com.a"_s, 2400}}, at(10, 9, 50)},
        {"two applications' overlap counts once in the total",
         {useOf("com.a", at(10, 9), at(10, 10)), useOf("com.b", at(10, 9, 30), at(10, 10, 30))}, 5400,
         {{u"com.a"_s, 3600}, {u"com.b"_s, 3600}}, at(10, 10, 30)},
        {"touching spans merge",
         {useOf("com.a", at(10, 9), at(10, 9, 30)), useOf("com.a", at(10, 9, 30), at(10, 10))}, 3600,
         {{u"com.a"_s, 3600}}, at(10, 10)},
        {"equal seconds by identifier, most first",
         {useOf("com.c", at(10, 8), at(10, 8, 10)), useOf("com.b", at(10, 9), at(10, 9, 20)),
          useOf("com.a", at(10, 11), at(10, 11, 10))},
         2400, {{u"com.b"_s, 1200}, {u"com.a"_s, 600}, {u"com.c"_s, 600}}, at(10, 11, 10)},
        {"exclusions touch nothing",
         {useOf("com.apple.loginwindow", at(10, 9), at(10, 23)), useOf("app.orlanthe.vavi", at(10, 9), at(10, 23)),
          useOf("com.a", at(10, 9), at(10, 10))},
         3600, {{u"com.a"_s, 3600}}, at(10, 10)},
        {"nothing that day", {useOf("com.a", at(9, 9), at(9, 10))}, 0, {}, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        const MacScreenTimeDay day = summaryOf(row.records, 10, MacScreenTime::excludedBundleIDs(std::nullopt));
        EXPECT_EQ(day.day, at(10, 0));
        EXPECT_EQ(day.totalSeconds, row.total);
        EXPECT_EQ(day.apps, row.apps);
        EXPECT_EQ(day.lastRecorded, row.last);
        EXPECT_EQ(day.isEmpty(), row.apps.isEmpty());
        // The hours must add up to the total, so simultaneous use counts once here as well. Whole
        // seconds let the doubles be compared exactly.
        double hours = 0;
        for (const double seconds : day.hourlySeconds)
            hours += seconds;
        EXPECT_EQ(day.hourlySeconds.size(), 24);
        EXPECT_EQ(hours, row.total);
    }
}

TEST(MacScreenTimeSummaryTest, ExcludesTheFamilyTheSystemAndItself)
{
    const QSet<QString> excluded = MacScreenTime::excludedBundleIDs(u"org.example.Host"_s);
    for (const char *id : {"app.orlanthe.vavi", "app.orlanthe.ostrel", "app.orlanthe.corvel", "app.orlanthe.brisane",
                           "com.apple.loginwindow", "com.apple.ScreenSaver.Engine", "org.example.Host"})
        EXPECT_TRUE(excluded.contains(QString::fromLatin1(id))) << id;
    // The host given above is one of the ten. The size catches entries added to or lost from the
    // built-in list.
    EXPECT_EQ(excluded.size(), 10);
    // Identifiers are matched whole: sharing a prefix with excluded ones is not enough.
    EXPECT_FALSE(excluded.contains(u"app.orlanthe.kit"_s));
}

// Summer time begins on 29 March 2026 and ends on 25 October in Berlin.
TEST(MacScreenTimeSummaryTest, HoursOfDaysWhenTheClocksChange)
{
    // At 02:00 the clock jumps to 03:00, so 01:30 to 03:30 is one hour of real time and hour 2
    // stays at zero.
    const MacScreenTimeDay spring = MacScreenTime::daySummary(
        {useOf("com.a", berlinAt(2026, 3, 29, 1, 30), berlinAt(2026, 3, 29, 3, 30))}, berlinAt(2026, 3, 29),
        berlinAt(2026, 3, 30), screenTimeZone(), {});
    EXPECT_EQ(spring.totalSeconds, 3600);
    EXPECT_EQ(spring.hourlySeconds[1], 1800);
    EXPECT_EQ(spring.hourlySeconds[2], 0);
    EXPECT_EQ(spring.hourlySeconds[3], 1800);

    const kit::Date autumnStart = berlinAt(2026, 10, 25);
    // From 01:30 summer time for three hours of real time: 01:30–02:00, 02:00–03:00 twice, 03:00–03:30.
    const kit::Date from = berlinAt(2026, 10, 25, 1, 30);
    const MacScreenTimeDay autumn = MacScreenTime::daySummary({useOf("com.a", from, from.adding(3 * 3600))}, autumnStart,
                                                              berlinAt(2026, 10, 26), screenTimeZone(), {});
    EXPECT_EQ(autumn.hourlySeconds[1], 1800);
    EXPECT_EQ(autumn.hourlySeconds[2], 7200);
    EXPECT_EQ(autumn.hourlySeconds[3], 1800);
    EXPECT_EQ(berlinAt(2026, 10, 26).secondsSince(autumnStart), 25 * 3600);
}

TEST(MacScreenTimeSummaryTest, TopAndAverage)
{
    MacScreenTimeDay day;
    // Filled from 500 s down to 100 s: most used first, the order daySummary gives.
    for (int i = 5; i >= 1; --i)
        day.apps.append({u"com.app"_s + QString::number(i), 100.0 * i});
    // Top holds the chosen applications, then the number and the seconds of the rest: here two
    // with 200 + 100 = 300 s. A count below zero acts like zero, and one beyond the list leaves no
    // rest.
    EXPECT_EQ(day.top(3), (MacScreenTimeDay::Top{day.apps.first(3), 2, 300}));
    EXPECT_EQ(day.top(0), (MacScreenTimeDay::Top{{}, 5, 1500}));
    EXPECT_EQ(day.top(-2), (MacScreenTimeDay::Top{{}, 5, 1500}));
    EXPECT_EQ(day.top(9), (MacScreenTimeDay::Top{day.apps, 0, 0}));

    day.totalSeconds = 1000;
    MacScreenTimeDay other = day;
    other.totalSeconds = 2000;
    // The empty day is left out of the divisor: 3000 / 2 = 1500, where counting it would give
    // 1000.
    EXPECT_EQ(MacScreenTime::averageSeconds({day, MacScreenTimeDay{}, other}), 1500);
    EXPECT_EQ(MacScreenTime::averageSeconds({MacScreenTimeDay{}}), std::nullopt);
    EXPECT_EQ(MacScreenTime::averageSeconds({}), std::nullopt);
}

TEST(MacScreenTimeSummaryTest, SummariesFromOneRead)
{
    const QString database = testenv::freshFolder() + u"/knowledgeC.db";
    KnowledgeFixture fixture(database);
    // Crosses midnight, so this one row gives an hour to the 9th and an hour to the 10th.
    fixture.add("com.a", at(9, 23), at(10, 1));
    fixture.add("com.a", at(10, 10), at(10, 11));
    fixture.add("com.b", at(10, 11, 30), at(10, 13)); // ends after now: clipped to now
    const kit::Date now = at(10, 12);
    const std::optional<QList<MacScreenTimeDay>> days = MacScreenTime::summaries(
        database, {at(9, 0), at(10, 0), at(11, 0)}, now, screenTimeZone(), {});
    ASSERT_TRUE(days);
    ASSERT_EQ(days->size(), 3);
    EXPECT_EQ((*days)[0].totalSeconds, 3600);
    EXPECT_EQ((*days)[1].totalSeconds, 3600 + 3600 + 1800);
    EXPECT_EQ((*days)[1].lastRecorded, now);
    // A day that has not begun is empty, not missing.
    EXPECT_EQ((*days)[2].day, at(11, 0));
    EXPECT_TRUE((*days)[2].isEmpty());
    EXPECT_EQ((*days)[2].totalSeconds, 0);

    EXPECT_EQ(MacScreenTime::summaries(testenv::home() + u"/missing.db", {at(10, 0)}, now, screenTimeZone(), {}),
              std::nullopt);
    EXPECT_EQ(MacScreenTime::summaries(database, {}, now, screenTimeZone(), {}), QList<MacScreenTimeDay>{});
    // A day that is no number is left out of the result. The read itself has not failed, so the
    // list is there but empty.
    EXPECT_EQ(MacScreenTime::summaries(database, {kit::Date{NAN}}, now, screenTimeZone(), {}), QList<MacScreenTimeDay>{});

    // Times that are no numbers are no use.
    const MacScreenTimeDay odd = summaryOf({{u"com.a"_s, NAN, at(10, 9).secondsSinceReference},
                                            {u"com.b"_s, at(10, 9).secondsSinceReference, INFINITY},
                                            {u"com.c"_s, -INFINITY, NAN}},
                                           10);
    // An infinite end is clipped to midnight: 09:00 to 24:00 is 15 hours. The two records with a
    // NaN time are dropped.
    EXPECT_EQ(odd.apps, (QList<MacScreenTimeApp>{{u"com.b"_s, 15 * 3600}}));
}
