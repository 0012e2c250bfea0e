#include "kit/foundation/LocalCalendar.h"

#include <gtest/gtest.h>

#include <QDateTime>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

kit::Date at(const QTimeZone &zone, QDate day, QTime time)
{
    return kit::Date::fromDateTime(QDateTime(day, time, zone));
}

} // namespace

TEST(LocalCalendar, DaysAreCalendarDaysAcrossSummerTime)
{
    const kit::LocalCalendar berlin{QLocale(u"de_DE"_s), QTimeZone("Europe/Berlin")};
    const kit::Date shortDay = at(berlin.zone, QDate(2024, 3, 31), QTime(12, 0));
    EXPECT_EQ(berlin.startOfDay(shortDay), at(berlin.zone, QDate(2024, 3, 31), QTime(0, 0)));
    EXPECT_EQ(berlin.addingDays(*berlin.startOfDay(shortDay), 1), at(berlin.zone, QDate(2024, 4, 1), QTime(0, 0)));
    EXPECT_EQ(berlin.daysBetween(at(berlin.zone, QDate(2024, 3, 30), QTime(23, 59)),
                                 at(berlin.zone, QDate(2024, 4, 1), QTime(0, 0))),
              2);
    EXPECT_EQ(berlin.daysBetween(at(berlin.zone, QDate(2024, 4, 1), QTime(0, 0)),
                                 at(berlin.zone, QDate(2024, 3, 30), QTime(23, 59))),
              -2);
    EXPECT_EQ(berlin.daysBetween(at(berlin.zone, QDate(2024, 1, 1), QTime(0, 0)),
                                 at(berlin.zone, QDate(2025, 1, 1), QTime(0, 0))),
              366);

    // Samoa skipped 30 December 2011 whole: the day after the 29th is the 31st.
    const kit::LocalCalendar apia{QLocale(u"en_US"_s), QTimeZone("Pacific/Apia")};
    const kit::Date before = at(apia.zone, QDate(2011, 12, 29), QTime(0, 0));
    EXPECT_EQ(apia.addingDays(before, 1), at(apia.zone, QDate(2011, 12, 31), QTime(0, 0)));
}

TEST(LocalCalendar, WeeksAndWordsFollowTheLocale)
{
    const QTimeZone utc = QTimeZone::utc();
    const kit::LocalCalendar us{QLocale(u"en_US"_s), utc}, gb{QLocale(u"en_GB"_s), utc};
    EXPECT_EQ(us.firstWeekday(), 1);
    EXPECT_EQ(gb.firstWeekday(), 2);
    const kit::Date thursday = at(utc, QDate(2024, 5, 9), QTime(15, 45));
    EXPECT_EQ(us.weekday(thursday), 5);
    EXPECT_EQ(us.format(thursday, u"jm"), u"3:45\u202FPM"_s);
    EXPECT_EQ(gb.format(thursday, u"jm"), u"15:45"_s);
    EXPECT_EQ(us.format(thursday, u"MMMd"), u"May 9"_s);
    EXPECT_EQ((kit::LocalCalendar{QLocale(u"de_DE"_s), utc}.format(thursday, u"EEEE")), u"Donnerstag"_s);
}

TEST(LocalCalendar, DatesBeyondTheCalendarGiveNothing)
{
    const kit::LocalCalendar calendar{QLocale(u"en_US"_s), QTimeZone::utc()};
    for (const double seconds : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity(), 1e300}) {
        SCOPED_TRACE(seconds);
        const kit::Date date{seconds};
        EXPECT_EQ(calendar.startOfDay(date), std::nullopt);
        EXPECT_EQ(calendar.startOfWeek(date), std::nullopt);
        EXPECT_EQ(calendar.daysBetween(date, kit::Date{}), std::nullopt);
        EXPECT_EQ(calendar.weekday(date), std::nullopt);
    }
    EXPECT_EQ(calendar.addingDays(kit::Date{}, std::numeric_limits<qint64>::max()), std::nullopt);
    EXPECT_TRUE(calendar.format(kit::Date{std::numeric_limits<double>::quiet_NaN()}, u"jm").isEmpty());
}
