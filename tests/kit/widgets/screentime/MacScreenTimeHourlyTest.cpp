/*
 * Checks how use records are spread over the 24 clock hours of a day. Records are clipped to the
 * window, cut at hour borders and gathered under a key that the caller's function makes from the
 * identifier. Time in which two applications overlap is shared between them, so it is not counted
 * twice within the hour. The cases call hourlyBreakdown directly, with no database involved.
 */
#include "kit/widgets/screentime/MacScreenTimeHourly.h"

#include "tests/kit/widgets/screentime/KnowledgeFixture.h"

#include <gtest/gtest.h>

using kit::MacScreenTimeRecord;
namespace MacScreenTime = kit::MacScreenTime;
using namespace Qt::StringLiterals;

namespace {

MacScreenTimeRecord use(const char *app, int fromHour, int fromMinute, int toHour, int toMinute)
{
    return useOf(app, berlinAt(2026, 3, 10, fromHour, fromMinute), berlinAt(2026, 3, 10, toHour, toMinute));
}

using Hours = QList<QHash<QString, double>>;

// Hours not named stay empty hashes. The comparison covers keys too, so a result that stores a key
// with zero seconds would not match.
Hours hoursWith(std::initializer_list<std::tuple<int, const char *, double>> entries)
{
    Hours hours(24);
    for (const auto &[hour, key, seconds] : entries)
        hours[hour][QString::fromLatin1(key)] = seconds;
    return hours;
}

} // namespace

TEST(MacScreenTimeHourlyTest, Breakdowns)
{
    const auto byApp = [](const QString &id) { return id; };
    // Keeps the first two dotted parts, so com.a.x and com.a.y both become com.a.
    const auto byVendor = [](const QString &id) { return id.section(u'.', 0, 1); };
    // In the first overlap case 09:10–09:40 and 09:30–09:50 merge to 40 minutes, 2400 s. Two
    // applications over the same full hour get half of the 3600 s each.
    const struct {
        const char *what;
        QList<MacScreenTimeRecord> records;
        bool grouped;
        Hours expected;
    } rows[] = {
        {"nothing", {}, false, Hours(24)},
        {"only excluded", {use("com.apple.loginwindow", 9, 0, 10, 0)}, false, Hours(24)},
        {"times that are no numbers", {useOf("com.a.x", kit::Date{NAN}, berlinAt(2026, 3, 10, 9))}, false, Hours(24)},
        {"one application's overlap counts once",
         {use("com.a.x", 9, 10, 9, 40), use("com.a.x", 9, 30, 9, 50)}, false, hoursWith({{9, "com.a.x", 2400}})},
        {"two applications at once share the hour",
         {use("com.a.x", 9, 0, 10, 0), use("com.b.x", 9, 0, 10, 0)}, false,
         hoursWith({{9, "com.a.x", 1800}, {9, "com.b.x", 1800}})},
        {"two applications under one key, one after the other",
         {use("com.a.x", 9, 0, 9, 30), use("com.a.y", 9, 30, 10, 0)}, true, hoursWith({{9, "com.a", 3600}})},
        {"a use across an hour", {use("com.a.x", 8, 45, 9, 15)}, false,
         hoursWith({{8, "com.a.x", 900}, {9, "com.a.x", 900}})},
        {"clipped to the window",
         {useOf("com.a.x", berlinAt(2026, 3, 9, 23, 30), berlinAt(2026, 3, 10, 0, 30)), use("com.a.x", 23, 0, 23, 59)},
         false,
         hoursWith({{0, "com.a.x", 1800}, {23, "com.a.x", 1800}})},
    };
    const QSet<QString> excluded{u"com.apple.loginwindow"_s};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // The window: from 00:00 on the 10th to 23:30.
        const QList<MacScreenTimeRecord> &records = row.records;
        // The two lambdas have different types, so the choice is between two calls and not between
        // two functions.
        const Hours hours = row.grouped
            ? MacScreenTime::hourlyBreakdown<QString>(records, berlinAt(2026, 3, 10), berlinAt(2026, 3, 10, 23, 30),
                                                      screenTimeZone(), excluded, byVendor)
            : MacScreenTime::hourlyBreakdown<QString>(records, berlinAt(2026, 3, 10), berlinAt(2026, 3, 10, 23, 30),
                                                      screenTimeZone(), excluded, byApp);
        EXPECT_EQ(hours, row.expected);
    }
}

TEST(MacScreenTimeHourlyTest, TheRepeatedHourAddsUp)
{
    const kit::Date from = berlinAt(2026, 10, 25, 1, 30);
    const QList<MacScreenTimeRecord> records{
        {u"com.a"_s, from.secondsSinceReference, from.adding(3 * 3600).secondsSinceReference}};
    // The key type is the caller's choice: here it is int, and the function maps identifiers to 1.
    const auto hours = MacScreenTime::hourlyBreakdown<int>(records, berlinAt(2026, 10, 25), berlinAt(2026, 10, 26),
                                                           screenTimeZone(), {}, [](const QString &) { return 1; });
    EXPECT_EQ(hours[1].value(1), 1800);
    // Hour 2 occurs twice that night, so its bucket holds 7200 s. The three buckets add up to
    // 10800 s, the three hours of real time.
    EXPECT_EQ(hours[2].value(1), 7200);
    EXPECT_EQ(hours[3].value(1), 1800);
}
