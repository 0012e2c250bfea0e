/*
 * Checks how a list of contacts becomes the next birthdays as seen from a moment in a calendar.
 * Contacts whose day cannot exist are left out; the others get the date of their next occurrence,
 * the days until then and, where the year of birth allows it, the age they turn. The result is
 * sorted and cut to the number asked for. The texts and initials for display are tested on their
 * own at the end.
 */
#include "kit/widgets/sky/birthdays/UpcomingBirthdays.h"

#include "tests/kit/widgets/sky/SkyTestCalendars.h"

#include <gtest/gtest.h>

using kit::BirthdayContact;
using kit::UpcomingBirthday;
namespace UpcomingBirthdays = kit::UpcomingBirthdays;
using namespace Qt::StringLiterals;

namespace {

// The id falls back to the name, so a test can tell rows apart by name. Contacts whose names
// differ only in case are given ids of their own.
BirthdayContact contact(const char *name, qint64 month, qint64 day, std::optional<qint64> year = std::nullopt,
                        const char *id = nullptr)
{
    return BirthdayContact::make(QString::fromUtf8(id ? id : name), QString::fromUtf8(name), month, day, year);
}

} // namespace

TEST(UpcomingBirthdaysTest, NextOccurrencesAroundTheTwentyNinthOfFebruary)
{
    // Far ahead of UTC on purpose: at 09:00 on 1 March in Apia it is still 28 February in UTC, so
    // counting days in UTC would give other answers.
    const auto calendar = skyCalendar("Pacific/Apia");
    const BirthdayContact leapling = contact("Leap", 2, 29, 2000);
    // In a common year the 29 February birthday falls on the 28th, in a leap year on the 29th.
    // Days are counted between dates, not in spans of 24 hours: at 23:59 on 28 February 2024 the
    // birthday is a minute away and reads Tomorrow.
    const struct {
        kit::Date from;
        kit::Date date;
        qint64 days;
        std::optional<qint64> turning;
        const char *when;
    } rows[] = {
        {skyTime("Pacific/Apia", 2025, 2, 28, 18), skyTime("Pacific/Apia", 2025, 2, 28), 0, 25, "Today"},
        {skyTime("Pacific/Apia", 2025, 3, 1, 9), skyTime("Pacific/Apia", 2026, 2, 28), 364, 26, "In 364 days"},
        {skyTime("Pacific/Apia", 2023, 3, 1, 9), skyTime("Pacific/Apia", 2024, 2, 29), 365, 24, "In 365 days"},
        {skyTime("Pacific/Apia", 2024, 2, 28, 23, 59), skyTime("Pacific/Apia", 2024, 2, 29), 1, 24, "Tomorrow"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.when);
        const QList<UpcomingBirthday> list = UpcomingBirthdays::upcoming({leapling}, row.from, *calendar, 5);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0], (UpcomingBirthday{leapling, row.date, row.days, row.turning}));
        EXPECT_EQ(list[0].whenText(), QString::fromLatin1(row.when));
        EXPECT_EQ(list[0].turningText(), u"Turns " + QString::number(*row.turning));
    }
}

TEST(UpcomingBirthdaysTest, LeavesOutDaysThatDoNotExist)
{
    const auto calendar = skyCalendar("Europe/Paris");
    // Dates that no year has must not roll over into the next month or turn up on its last day. 29
    // February is different: the test above keeps it.
    const QList<BirthdayContact> contacts{
        contact("month 0", 0, 1),   contact("month 13", 13, 1), contact("day 0", 5, 0),
        contact("day 32", 5, 32),   contact("31 April", 4, 31), contact("31 June", 6, 31),
        contact("30 February", 2, 30), contact("valid", 5, 31),
    };
    // The limit is well above the number of contacts, so it is the check of the dates, not the
    // limit, that leaves one row.
    const QList<UpcomingBirthday> list =
        UpcomingBirthdays::upcoming(contacts, skyTime("Europe/Paris", 2026, 1, 10), *calendar, 100);
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].contact.name, u"valid");
    EXPECT_TRUE(UpcomingBirthdays::upcoming(contacts, skyTime("Europe/Paris", 2026, 1, 10), *calendar, 0).isEmpty());
    EXPECT_TRUE(UpcomingBirthdays::upcoming({}, skyTime("Europe/Paris", 2026, 1, 10), *calendar, 3).isEmpty());
    EXPECT_TRUE(UpcomingBirthdays::upcoming(contacts, kit::Date{std::nan("")}, *calendar, 3).isEmpty());
}

TEST(UpcomingBirthdaysTest, YearsOfBirthAndTurning)
{
    // A year before 1800 is dropped when the contact is made; 1800 itself is kept.
    EXPECT_EQ(contact("a", 1, 1, 1799).year, std::nullopt);
    EXPECT_EQ(contact("a", 1, 1, 1800).year, 1800);

    const auto calendar = skyCalendar("UTC");
    const kit::Date from = utcTime(2026, 6, 15, 10);
    // The age is the year of the next occurrence less the year of birth: 2027 - 1990 = 37 for a
    // birthday that was yesterday. A result of 0 or less gives no age, and 1604 has already been
    // dropped as too early. The birthday itself is still listed in these cases.
    const struct {
        BirthdayContact contact;
        kit::Date date;
        qint64 days;
        std::optional<qint64> turning;
    } rows[] = {
        {contact("yesterday", 6, 14, 1990), utcTime(2027, 6, 14), 364, 37},
        {contact("today", 6, 15, 1986), utcTime(2026, 6, 15), 0, 40},
        {contact("born this year", 7, 1, 2026), utcTime(2026, 7, 1), 16, std::nullopt},
        {contact("born later", 7, 1, 2030), utcTime(2026, 7, 1), 16, std::nullopt},
        {contact("no year", 7, 2), utcTime(2026, 7, 2), 17, std::nullopt},
        {contact("placeholder year", 7, 3, 1604), utcTime(2026, 7, 3), 18, std::nullopt},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.contact.name.toStdString());
        const QList<UpcomingBirthday> list = UpcomingBirthdays::upcoming({row.contact}, from, *calendar, 1);
        ASSERT_EQ(list.size(), 1);
        EXPECT_EQ(list[0], (UpcomingBirthday{row.contact, row.date, row.days, row.turning}));
        EXPECT_EQ(list[0].turningText().has_value(), row.turning.has_value());
    }
}

TEST(UpcomingBirthdaysTest, OrderByDaysThenNameThenId)
{
    // Seen from 20 February, Zoe is 9 days away, the names on 5 March 13 days, and Late waits for
    // next year. Names compare without case and with numbers by value, so 2 comes before 10. É
    // sorts as an E, not after Z. Bo and bo tie, and their ids decide.
    const QList<BirthdayContact> contacts{
        contact("Zoe", 3, 1),           contact("anna 10", 3, 5),      contact("Anna 2", 3, 5),
        contact("Bo", 3, 5, {}, "b2"),  contact("bo", 3, 5, {}, "b1"), contact("Émile", 3, 5),
        contact("Eve", 3, 5),           contact("Late", 2, 1),
    };
    for (const char *locale : {"en_US", "de_DE"}) {
        SCOPED_TRACE(locale);
        const auto calendar = skyCalendar("Europe/Paris", locale);
        const QList<UpcomingBirthday> list =
            UpcomingBirthdays::upcoming(contacts, skyTime("Europe/Paris", 2026, 2, 20), *calendar, 100);
        QStringList order;
        for (const UpcomingBirthday &row : list)
            order.append(row.contact.id);
        EXPECT_EQ(order, (QStringList{u"Zoe"_s, u"Anna 2"_s, u"anna 10"_s, u"b1"_s, u"b2"_s, u"Émile"_s, u"Eve"_s,
                                      u"Late"_s}));
        EXPECT_EQ(UpcomingBirthdays::upcoming(contacts, skyTime("Europe/Paris", 2026, 2, 20), *calendar, 2).size(), 2);
    }
}

TEST(UpcomingBirthdaysTest, Texts)
{
    const struct {
        qint64 days;
        const char *text;
    } rows[] = {{0, "Today"}, {1, "Tomorrow"}, {2, "In 2 days"}, {365, "In 365 days"}};
    for (const auto &row : rows) {
        // Only the number of days is set, and that is enough for the text.
        UpcomingBirthday birthday;
        birthday.days = row.days;
        EXPECT_EQ(birthday.whenText(), QString::fromLatin1(row.text));
    }
    UpcomingBirthday birthday;
    EXPECT_EQ(birthday.turningText(), std::nullopt);
    birthday.turning = 40;
    EXPECT_EQ(birthday.turningText(), u"Turns 40");
}

TEST(UpcomingBirthdaysTest, Initials)
{
    const struct {
        const char16_t *name;
        const char16_t *initials;
    } rows[] = {
        {u"north star", u"NS"},
        {u"Red Oak Tree", u"RT"},
        {u"Oak", u"O"},
        {u"(Mom) Oak", u"O"},
        {u"3 Doors", u"D"},
        {u"", u""},
        {u" \t\n ", u""},
        {u"ßen", u"SS"},
        {u"élodie durand", u"ÉD"},
        {u"e\u0301mile zola", u"E\u0301Z"},
        {u"anna\nbo", u"AB"},
        {u"anna\u2003bo", u"AB"},
        {u"\U0001F469\u200D\U0001F467 family", u"F"},
        {u"ωmega", u"Ω"},
        {u"\U00010400 deseret", u"\U00010400D"},
    };
    for (const auto &row : rows) {
        const QString name = QString::fromUtf16(row.name);
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(UpcomingBirthdays::initials(name), QString::fromUtf16(row.initials));
    }
}
