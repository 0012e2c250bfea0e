/*
 * Checks how one countdown turns its stored day text into a next date, a signed day count and a
 * progress fraction, and how a new countdown is built from raw input. A table drives the three
 * calculations with the same moment and zone, so their results must agree row by row. The second
 * test covers title cleaning, conversion of moments to day keys, and the defaults of an empty
 * record.
 */
#include "kit/documents/countdowns/SharedCountdown.h"
#include "platform/fake/FakeClock.h"

#include "tests/kit/documents/common/BerlinDays.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::SharedCountdown;

// One countdown and the results expected when it is looked at on the day in seen. An empty next,
// days or progress means the calculation must return no value.
struct CountdownRow {
    const char *name;
    QString day;
    bool repeatsYearly;
    std::optional<QString> from;
    QDate seen;
    std::optional<QDate> next;
    std::optional<qint64> days;
    std::optional<double> progress;
};

// Progress is whole days passed divided by whole days in the span: halfway is 5 / 10. A yearly
// span starts one year before the next date, so the leap day seen on 1 January 2025 runs from 28
// February 2024 to 28 February 2025, 366 days with 58 left, giving 308 / 366. With a start day the
// result is held between 0 and 1, and a span of no days gives 1.
const CountdownRow countdownRows[] = {
    {"yearly_on_the_day", u"2020-12-24"_s, true, std::nullopt, QDate(2025, 12, 24), QDate(2025, 12, 24), 0, 1.0},
    {"yearly_day_after", u"2020-12-24"_s, true, std::nullopt, QDate(2025, 12, 25), QDate(2026, 12, 24), 364, 1.0 / 365},
    {"leap_day_in_a_common_year", u"2024-02-29"_s, true, std::nullopt, QDate(2025, 1, 1), QDate(2025, 2, 28), 58, 308.0 / 366},
    {"leap_day_in_a_leap_year", u"2024-02-29"_s, true, std::nullopt, QDate(2027, 3, 1), QDate(2028, 2, 29), 365, 1.0 / 366},
    {"yearly_first_day_later", u"2030-05-01"_s, true, std::nullopt, QDate(2025, 1, 1), QDate(2025, 5, 1), 120, 245.0 / 365},
    {"passed_three_days", u"2025-01-03"_s, false, std::nullopt, QDate(2025, 1, 6), QDate(2025, 1, 3), -3, std::nullopt},
    {"halfway", u"2025-01-11"_s, false, u"2025-01-01"_s, QDate(2025, 1, 6), QDate(2025, 1, 11), 5, 0.5},
    {"before_the_start", u"2025-01-11"_s, false, u"2025-01-01"_s, QDate(2024, 12, 25), QDate(2025, 1, 11), 17, 0.0},
    {"after_the_day", u"2025-01-11"_s, false, u"2025-01-01"_s, QDate(2025, 2, 1), QDate(2025, 1, 11), -21, 1.0},
    {"start_is_the_day", u"2025-01-11"_s, false, u"2025-01-11"_s, QDate(2025, 1, 5), QDate(2025, 1, 11), 6, 1.0},
    {"summer_time_inside", u"2025-04-02"_s, false, u"2025-03-29"_s, QDate(2025, 3, 31), QDate(2025, 4, 2), 2, 0.5},
    {"unreadable_start", u"2025-01-11"_s, false, u"soon"_s, QDate(2025, 1, 6), QDate(2025, 1, 11), 5, std::nullopt},
    {"no_day_key", u"2024-13-01"_s, false, u"2024-01-01"_s, QDate(2024, 6, 1), std::nullopt, std::nullopt, std::nullopt},
};

} // namespace

TEST(SharedCountdown, CountsToTheNextDate)
{
    for (const CountdownRow &row : countdownRows) {
        SCOPED_TRACE(row.name);
        const SharedCountdown countdown{.id = QUuid::createUuid(), .title = u"t"_s, .day = row.day,
                                        .repeatsYearly = row.repeatsYearly, .from = row.from};
        // Looking at 18:00 shows that the time of day changes neither the day count nor the
        // progress, while the next date is still a local midnight.
        const kit::Date now = berlinTime(row.seen, QTime(18, 0));
        const std::optional<kit::Date> next = countdown.nextDate(now, berlinZone());
        EXPECT_EQ(next, row.next ? std::optional<kit::Date>(berlinTime(*row.next, QTime(0, 0))) : std::nullopt);
        EXPECT_EQ(countdown.daysUntil(now, berlinZone()), row.days);
        const std::optional<double> progress = countdown.progress(now, berlinZone());
        EXPECT_EQ(progress.has_value(), row.progress.has_value());
        // Real progress lies from 0 to 1, so -1 can stand for a missing value: two missing values
        // match, and one alone fails.
        EXPECT_NEAR(progress.value_or(-1), row.progress.value_or(-1), 1e-12);
    }
}

TEST(SharedCountdown, MakeCleansTheTitleAndWritesDayKeys)
{
    platform::FakeClock clock;
    // This is 23:30 UTC on 10 January, so the expected key 2025-01-11 appears only if the given
    // zone is used.
    const kit::Date day = berlinTime(QDate(2025, 1, 11), QTime(0, 30));
    const kit::Date start = berlinTime(QDate(2024, 12, 31), QTime(23, 30));
    // Surrounding white space goes, a blank title becomes Countdown, and anything longer than 80
    // characters is cut to 80, even at ten million characters.
    const std::pair<QString, QString> titles[] = {
        {u"  \n Trip \t"_s, u"Trip"_s},
        {u"  "_s, u"Countdown"_s},
        {QString(100, u'a'), QString(80, u'a')},
        {QString(10 * 1024 * 1024, u'b'), QString(80, u'b')},
    };
    for (const auto &[given, kept] : titles) {
        const SharedCountdown made = SharedCountdown::make(given, day, start, true, berlinZone(), clock);
        EXPECT_EQ(made.title, kept);
        EXPECT_EQ(made.day, u"2025-01-11"_s);
        EXPECT_EQ(made.from, u"2024-12-31"_s);
        EXPECT_EQ(made.created, clock.now());
        EXPECT_EQ(made.ownerWidget, std::nullopt);
    }
    EXPECT_EQ(SharedCountdown{}.from, std::nullopt);
    EXPECT_EQ(SharedCountdown{}.created, kit::distantPast);
}
