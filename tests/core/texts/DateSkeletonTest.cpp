/*
 * Checks the texts vavi::dateSkeletonText writes from a date, a skeleton of ICU pattern letters, a
 * locale and a time zone. One fixed moment serves as the date except where unusual dates are
 * tried. The last test calls the function from eight threads at once and compares their texts with
 * those of a later run on one thread.
 */
#include "core/texts/DateSkeleton.h"

#include <gtest/gtest.h>

#include <latch>
#include <limits>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

const QLocale us(QLocale::English, QLocale::UnitedStates);
const QLocale gb(QLocale::English, QLocale::UnitedKingdom);
const QTimeZone london("Europe/London");

// Tuesday 14 March 2023, 17:30 in London (GMT).
const kit::Date tuesdayEvening = kit::Date::fromDateTime(QDateTime(QDate(2023, 3, 14), QTime(17, 30), london));

} // namespace

// The letter j asks for the locale's own hour cycle, so jm gives 5:30 PM for us and 17:30 for gb.
// Letter order in the skeleton does not fix the order in the text: dMMM gives Mar 14 for us.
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
    // Tokyo is nine hours ahead of GMT, so 17:30 becomes 02:30 on the next day.
    EXPECT_EQ(vavi::dateSkeletonText(tuesdayEvening, u"jm", gb, QTimeZone("Asia/Tokyo")), u"02:30"_s);
    // A default-constructed QTimeZone is invalid. On this date 17:30 is the time in both London
    // and UTC.
    EXPECT_EQ(vavi::dateSkeletonText(tuesdayEvening, u"jm", gb, QTimeZone()), u"17:30"_s);
    EXPECT_EQ(vavi::dateSkeletonText(kit::Date{std::numeric_limits<double>::quiet_NaN()}, u"jm", gb, london), u""_s);
    EXPECT_EQ(vavi::dateSkeletonText(kit::Date{std::numeric_limits<double>::infinity()}, u"jm", gb, london), u""_s);
    EXPECT_FALSE(vavi::dateSkeletonText(kit::Date{1e300}, u"dMMM", gb, london).isNull());
    EXPECT_FALSE(vavi::dateSkeletonText(kit::Date{-1e18}, u"dMMM", gb, london).isNull());
}

// Each locale's pattern generator serves every thread: threads that write dates at once, in
// locales none has used before, all get the texts one thread alone gets.
TEST(DateSkeleton, ThreadsWritingAtOnceAgree)
{
    const QLocale locales[] = {QLocale(QLocale::French, QLocale::France), QLocale(QLocale::German, QLocale::Germany),
                               QLocale(QLocale::Japanese, QLocale::Japan)};
    const QStringView skeletons[] = {u"jm",   u"E",    u"dMMM", u"EdMMM", u"EEEEjm", u"y",     u"yM",
                                     u"yMd",  u"yMMM", u"MMMd", u"Hm",    u"hms",    u"EEEE",  u"MMMM",
                                     u"yQQQ", u"Ehm",  u"Md",   u"MEd",   u"yMMMEd", u"jmmss", u"GyMMM"};
    const auto writeAll = [&] {
        QStringList texts;
        for (const QLocale &locale : locales) {
            for (const QStringView skeleton : skeletons)
                texts.append(vavi::dateSkeletonText(tuesdayEvening, skeleton, locale, london));
        }
        return texts;
    };

    constexpr int threadCount = 8;
    // Sized before any thread starts, so each thread fills its own element without a lock and no
    // element moves.
    std::vector<QStringList> written(threadCount);
    // The count must equal the number of threads started: with fewer arrivals, arrive_and_wait
    // would block for good.
    std::latch start(threadCount);
    {
        // Leaving this block destroys the jthreads, which joins them, so written is complete
        // before it is read below.
        std::vector<std::jthread> threads;
        for (QStringList &texts : written)
            threads.emplace_back([&] {
                start.arrive_and_wait();
                texts = writeAll();
            });
    }
    // Runs after the threads, since an earlier run would use the locales first and the threads
    // would no longer meet them new.
    const QStringList alone = writeAll();
    // QString() compares equal to an empty string too. Without this check, lists of blank texts
    // would agree and pass.
    EXPECT_FALSE(alone.contains(QString()));
    for (const QStringList &texts : written)
        EXPECT_EQ(texts, alone);
}
