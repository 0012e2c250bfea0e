/*
 * Checks how a moment becomes the texts of a flip clock: hours, minutes and, on the twelve-hour
 * clock, a day period. The calendar supplies the zone and the period's wording, while the locale
 * or cycle passed beside it decides only between twelve and twenty-four hours. Two such values are
 * compared to find which cards turn, and a separate function lists the minute starts that follow a
 * moment.
 */
#include "kit/widgets/sky/FlipClockDigits.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

using kit::FlipClockDigits;
using Card = kit::FlipClockDigits::Card;
using Cycle = kit::FlipClockDigits::Cycle;

TEST(FlipClockDigitsTest, ClockOfTheLocale)
{
    EXPECT_FALSE(FlipClockDigits::uses24HourClock(icu::Locale("en_US")));
    EXPECT_TRUE(FlipClockDigits::uses24HourClock(icu::Locale("de_DE")));
    EXPECT_TRUE(FlipClockDigits::uses24HourClock(icu::Locale("en_GB")));
    EXPECT_FALSE(FlipClockDigits::uses24HourClock(icu::Locale("ar_EG")));
}

TEST(FlipClockDigitsTest, CardsOnBothClocks)
{
    const auto calendar = skyCalendar("Europe/Paris", "en_US");
    // Hours are padded only on the twenty-four-hour clock, so 9:30 reads "9" or "09", while
    // minutes have two digits on both. Midnight and noon are both "12" and differ only in the
    // period.
    const struct {
        int hour;
        int minute;
        const char *twelve;
        const char *period;
        const char *twentyFour;
        const char *minutes;
    } rows[] = {
        {0, 5, "12", "AM", "00", "05"},  {9, 30, "9", "AM", "09", "30"},  {12, 0, "12", "PM", "12", "00"},
        {13, 7, "1", "PM", "13", "07"},  {23, 59, "11", "PM", "23", "59"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.hour);
        // The 42 seconds must be dropped, not rounded: 23:59:42 stays at 59 minutes.
        const kit::Date moment = skyTime("Europe/Paris", 2026, 3, 10, row.hour, row.minute, 42);
        const FlipClockDigits twelve = FlipClockDigits::at(moment, *calendar, icu::Locale("en_US"));
        EXPECT_EQ(twelve, (FlipClockDigits{QString::fromLatin1(row.twelve), QString::fromLatin1(row.minutes),
                                           QString::fromLatin1(row.period)}));
        // The calendar is still the en_US one, so the missing period comes from the de_DE locale
        // alone. It is absent, not an empty text.
        const FlipClockDigits twentyFour = FlipClockDigits::at(moment, *calendar, icu::Locale("de_DE"));
        EXPECT_EQ(twentyFour, (FlipClockDigits{QString::fromLatin1(row.twentyFour), QString::fromLatin1(row.minutes),
                                               std::nullopt}));
    }
    // The period is the calendar's own symbol.
    const auto cairo = skyCalendar("Africa/Cairo", "ar_EG");
    const FlipClockDigits evening = FlipClockDigits::at(skyTime("Africa/Cairo", 2026, 3, 10, 20), *cairo, Cycle::twelveHour);
    EXPECT_EQ(evening.period, QStringLiteral("م"));
    // A moment that is not a number gives a zero clock instead of failing.
    EXPECT_EQ(FlipClockDigits::at(kit::Date{std::nan("")}, *calendar, Cycle::twentyFourHour),
              (FlipClockDigits{QStringLiteral("00"), QStringLiteral("00"), std::nullopt}));
}

TEST(FlipClockDigitsTest, CardsThatFlip)
{
    const auto calendar = skyCalendar("UTC");
    const auto at = [&](int hour, int minute, Cycle cycle) {
        return FlipClockDigits::at(utcTime(2026, 3, 10, hour, minute), *calendar, cycle);
    };
    // The cards are compared as a list, so hours must come before minutes. In the fourth row the
    // moment is the same and both clocks show "10", but the period goes from "AM" to none. That
    // turns the hours card, so a change of period counts as a change of hours.
    const struct {
        FlipClockDigits from;
        FlipClockDigits to;
        QList<Card> cards;
    } rows[] = {
        {at(11, 59, Cycle::twelveHour), at(12, 0, Cycle::twelveHour), {Card::hours, Card::minutes}},
        {at(10, 59, Cycle::twelveHour), at(11, 0, Cycle::twelveHour), {Card::hours, Card::minutes}},
        {at(10, 58, Cycle::twelveHour), at(10, 59, Cycle::twelveHour), {Card::minutes}},
        {at(10, 0, Cycle::twelveHour), at(10, 0, Cycle::twentyFourHour), {Card::hours}},
        {at(10, 0, Cycle::twelveHour), at(10, 0, Cycle::twelveHour), {}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.from.hours.toStdString() + ":" + row.from.minutes.toStdString());
        // Called on the new value with the old one as argument.
        EXPECT_EQ(row.to.changedCards(row.from), row.cards);
    }
    EXPECT_EQ(kit::enumFromName<Card>(u"hours"), Card::hours);
    EXPECT_EQ(kit::enumFromName<Card>(u"minutes"), Card::minutes);
    // Names are matched with their case, so "Hours" is unknown.
    EXPECT_EQ(kit::enumFromName<Card>(u"Hours"), std::nullopt);
}

TEST(FlipClockDigitsTest, MinuteStarts)
{
    const auto calendar = skyCalendar("Asia/Kolkata"); // a zone half an hour off the hour
    // At 10:15:30 the next minute start is 10:16, so three starts are 10:16, 10:17 and 10:18.
    const kit::Date moment = skyTime("Asia/Kolkata", 2026, 3, 10, 10, 15, 30);
    const auto minute = [](int m) { return skyTime("Asia/Kolkata", 2026, 3, 10, 10, m); };
    EXPECT_EQ(FlipClockDigits::minuteStarts(moment, 3, *calendar), (QList<kit::Date>{minute(16), minute(17), minute(18)}));
    // Zero and negative counts are raised to one, so a valid moment still gets its next start.
    EXPECT_EQ(FlipClockDigits::minuteStarts(moment, 0, *calendar), QList<kit::Date>{minute(16)});
    EXPECT_EQ(FlipClockDigits::minuteStarts(moment, -4, *calendar), QList<kit::Date>{minute(16)});
    // A moment exactly on a minute start is not its own next one: 10:16:00 gives 10:17.
    EXPECT_EQ(FlipClockDigits::minuteStarts(minute(16), 1, *calendar), QList<kit::Date>{minute(17)});
    EXPECT_TRUE(FlipClockDigits::minuteStarts(kit::Date{std::nan("")}, 3, *calendar).isEmpty());
}
