/*
 * Checks how timestamp text, calendar dates and untyped JSON values become seconds, day numbers,
 * dates and plain numbers. The calendar is compared day by day with std::chrono, and the remaining
 * rules are pinned by rows of accepted and refused forms. Timestamp texts mostly go through
 * timestampOf, which hands over bytes with a length and no terminating zero.
 */
#include "kit/widgets/aiusage/files/AIUsageValue.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>

#include <chrono>
#include <cstdio>
#include <limits>
#include <string>

using namespace Qt::StringLiterals;

namespace {

std::optional<double> timestampOf(std::string_view text)
{
    // An exact-size copy, so a read past the end shows under AddressSanitizer.
    const std::unique_ptr<char[]> bytes(new char[text.size()]);
    std::copy(text.begin(), text.end(), bytes.get());
    return kit::AIUsageValue::timestamp(bytes.get(), static_cast<qint64>(text.size()));
}

constexpr double may6 = 1714979289; // 2024-05-06T07:08:09Z

} // namespace

TEST(AIUsageValue, TimestampsOfEveryDayMatchTheCivilCalendar)
{
    using namespace std::chrono;
    // The range takes in 2000, a leap year, and 2100, which is not one although it divides by
    // four.
    for (sys_days day = sys_days(year(1970) / January / 1); day <= sys_days(year(2100) / December / 31); day += days(1)) {
        const year_month_day civil(day);
        char text[32];
        std::snprintf(text, sizeof text, "%04d-%02u-%02uT23:59:59.5Z", int(civil.year()), unsigned(civil.month()),
                      unsigned(civil.day()));
        // The last half second of a day is 86399.5 seconds after its midnight, so 2 January 1970
        // gives 86400 + 86399.5 = 172799.5. A half is exact in binary, which allows comparing for
        // equality.
        const double expected = static_cast<double>(day.time_since_epoch().count()) * 86400 + 86399.5;
        ASSERT_EQ(timestampOf(text), expected) << text;
        ASSERT_EQ(kit::AIUsageValue::daysFromCivil(int(civil.year()), unsigned(civil.month()), unsigned(civil.day())),
                  day.time_since_epoch().count());
    }
}

TEST(AIUsageValue, TimestampsFastAndSlow)
{
    // Texts ending in Z and texts with a numeric offset follow different rules. With Z, second 60
    // simply adds up, 51 more than second 9, while the same time with +00:00 is refused. An offset
    // is subtracted: +02:00 lands 7200 seconds earlier and -00:30 lands 1800 later.
    const struct {
        const char *text;
        std::optional<double> seconds;
    } rows[] = {
        {"2024-05-06T07:08:09Z", may6},
        {"2024-05-06T07:08:09.25Z", may6 + 0.25},
        {"2024-05-06T07:08:09.Z", may6},
        {"2024-05-06T07:08:60Z", may6 + 51},
        {"2024-02-31T00:00:00Z", 1709337600}, // read on into 2 March by the fast form
        {"2024-05-06T07:08:09+02:00", may6 - 7200},
        {"2024-05-06T07:08:09.125+02:00", may6 - 7200 + 0.125},
        {"2024-05-06T07:08:09-00:30", may6 + 1800},
        {"2024-13-01T00:00:00Z", std::nullopt},
        {"2024-02-31T00:00:00+00:00", std::nullopt}, // the strict reader wants a real day
        {"2024-05-06T07:08:60+00:00", std::nullopt},
        {"2024-05-06T07:08:09", std::nullopt}, // no zone, no instant
        {"2024-05-06T07:08:09.5x5Z", std::nullopt},
        {"2024-05-06 07:08:09Z", std::nullopt},
        {"2024-05-06T07:08:09z", std::nullopt},
        {"2024-05-06T24:00:00Z", std::nullopt},
        {"\xff\xfe-05-06T07:08:09Z", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(timestampOf(row.text), row.seconds);
    }
    EXPECT_EQ(kit::AIUsageValue::timestamp(nullptr, 20), std::nullopt);
    EXPECT_EQ(kit::AIUsageValue::isoDate(u"2024-05-06T07:08:09.000001Z"), kit::Date::fromUnixSeconds(may6 + 0.000001));
    // A year too large for the arithmetic gives the largest value instead of overflowing.
    EXPECT_EQ(kit::AIUsageValue::daysFromCivil(std::numeric_limits<qint64>::max(), 12, 31),
              std::numeric_limits<qint64>::max());
    // The day is not checked against the month: 1 January 1970 is day 0, so a 32nd of January
    // reads on to 31, which is 1 February.
    EXPECT_EQ(kit::AIUsageValue::daysFromCivil(1970, 1, 32), 31);
}

TEST(AIUsageValue, UntypedValuesAsDatesAndNumbers)
{
    using kit::AIUsageValue::date;
    using kit::AIUsageValue::number;
    const kit::Date secondDay = kit::Date::fromUnixSeconds(86400);
    // Numbers and numeric text, exponents included, are taken as Unix seconds, and other text is
    // tried as an ISO date.
    EXPECT_EQ(date(QJsonValue(86400)), secondDay);
    EXPECT_EQ(date(QJsonValue(u"86400"_s)), secondDay);
    EXPECT_EQ(date(QJsonValue(u"8.64e4"_s)), secondDay);
    EXPECT_EQ(date(QJsonValue(u"2024-05-06T07:08:09Z"_s)), kit::Date::fromUnixSeconds(may6));
    EXPECT_EQ(date(QJsonValue(QJsonArray{1})), std::nullopt);
    EXPECT_EQ(date(QJsonValue(QJsonObject{})), std::nullopt);
    EXPECT_EQ(date(QJsonValue()), std::nullopt);
    EXPECT_EQ(date(QJsonValue(u"nan"_s)), std::nullopt);
    // Too large for a double, this becomes infinity in number() below, but no date can be made
    // from it.
    EXPECT_EQ(date(QJsonValue(u"1e999"_s)), std::nullopt);

    EXPECT_EQ(number(QJsonValue(u"-12.5e3"_s)), -12500);
    EXPECT_EQ(number(QJsonValue(u"+7"_s)), 7);
    EXPECT_EQ(number(QJsonValue(u"12345678901234567890"_s)), 12345678901234567890.0);
    EXPECT_EQ(number(QJsonValue(u"1e999"_s)), std::numeric_limits<double>::infinity());
    // The whole text must be one number in ASCII digits with at most one sign; surrounding spaces,
    // hexadecimal and the Arabic-Indic seven are refused.
    for (const QString &text : {u" 7"_s, u"7 "_s, u"++7"_s, u"+-7"_s, u""_s, u"7x"_s, u"0x10"_s, u"\u0667"_s})
        EXPECT_EQ(number(QJsonValue(text)), std::nullopt) << text.toStdString();
    EXPECT_EQ(number(QJsonValue(true)), std::nullopt);
}
