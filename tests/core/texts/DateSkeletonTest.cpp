#include "core/texts/DateSkeleton.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
const QTimeZone london("Europe/London");

// Tuesday 14 March 2023, 17:30 in London (GMT).
const kit::Date tuesdayEvening = kit::Date::fromDateTime(QDateTime(QDate(2023, 3, 14), QTime(17, 30), london));

} // namespace

TEST(DateSkeleton, FieldsFollowTheLocale)
{
    struct Case {
        const char *skeleton;
        const QLocale &locale;
        QString expected;
    };
    // ICU 72 puts a narrow no-break space before the day period.
    const Case cases[] = {
        {"jm", us, u"5:30\u202FPM"_s},
        {"jm", gb, u"17:30"_s},
        {"E", us, u"Tue"_s},
        {"dMMM", us, u"Mar 14"_s},
        {"dMMM", gb, u"14 Mar"_s},
        {"EdMMM", us, u"Tue, Mar 14"_s},
        {"EdMMM", gb, u"Tue, 14 Mar"_s},
        {"EEEEjm", us, u"Tuesday 5:30\u202FPM"_s},
        {"EEEEjm", gb, u"Tuesday 17:30"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(vavi::dateSkeletonText(tuesdayEvening, QString::fromLatin1(c.skeleton), c.locale, london), c.expected)
            << c.skeleton << " " << c.locale.name().toStdString();
}

TEST(DateSkeleton, TimeZoneAndUnwritableDates)
{
    EXPECT_EQ(vavi::dateSkeletonText(tuesdayEvening, u"jm", gb, QTimeZone("Asia/Tokyo")), u"02:30"_s);
    EXPECT_EQ(vavi::dateSkeletonText(tuesdayEvening, u"jm", gb, QTimeZone()), u"17:30"_s);
    EXPECT_EQ(vavi::dateSkeletonText(kit::Date{std::numeric_limits<double>::quiet_NaN()}, u"jm", gb, london), u""_s);
    EXPECT_EQ(vavi::dateSkeletonText(kit::Date{std::numeric_limits<double>::infinity()}, u"jm", gb, london), u""_s);
    EXPECT_FALSE(vavi::dateSkeletonText(kit::Date{1e300}, u"dMMM", gb, london).isNull());
    EXPECT_FALSE(vavi::dateSkeletonText(kit::Date{-1e18}, u"dMMM", gb, london).isNull());
}
