/*
 * Checks how usage records, the current time and the idle time become runs of use, the breaks
 * between them and whether the user is present. A table of rows goes through compute() with a
 * window from minute 0 to minute 600, and each whole result is compared. The helpers write times
 * as minutes of one day, whereas idle times and break lengths are in seconds.
 */
#include "kit/widgets/screentime/MacScreenTimeBreaks.h"

#include <gtest/gtest.h>

using kit::MacScreenTimeBreaks;
using kit::MacScreenTimeRecord;
using Interval = kit::MacScreenTimeBreaks::Interval;
using namespace Qt::StringLiterals;

namespace {

// Minutes of a day that begins at 100,000 s since the reference date.
constexpr double dayStart = 100000;
kit::Date minute(double m)
{
    return kit::Date{dayStart + 60 * m};
}
// Minutes are doubles so that rows can place a record one second short of a limit, or give it a
// time that is no number.
MacScreenTimeRecord use(const char *app, double from, double to)
{
    return {QString::fromLatin1(app), dayStart + 60 * from, dayStart + 60 * to};
}
Interval interval(double from, double to)
{
    return {minute(from), minute(to)};
}

} // namespace

TEST(MacScreenTimeBreaksTest, RunsBreaksAndPresence)
{
    const kit::Date now = minute(600);
    const QSet<QString> excluded{u"com.apple.loginwindow"_s};
    const struct {
        const char *what;
        QList<MacScreenTimeRecord> records;
        // Idle seconds count back from now: 900 s puts the user's leaving at minute 585. From 600
        // s on the user is away; below that, the last run reaches now.
        double idle;
        // In order: first use, runs, breaks, start of the run in progress, and when the user left.
        // Of the last two, a row sets one at most. A record ending at 590 outweighs an idle time
        // pointing to 585, and moves the leaving time too.
        MacScreenTimeBreaks expected;
    } rows[] = {
        {"nothing, present", {}, 30, {}},
        {"times that are no numbers", {use("com.a", NAN, 30), use("com.b", 10, NAN)}, 30, {}},
        {"nothing, away", {}, 900, {std::nullopt, {}, {}, std::nullopt, minute(585)}},
        {"idle equal to the minimum is away", {}, 600, {std::nullopt, {}, {}, std::nullopt, minute(590)}},
        {"599 s apart: one run",
         {use("com.a", 60, 100), use("com.a", 100 + 599.0 / 60, 120)}, 30,
         {minute(60), {interval(60, 600)}, {}, minute(60), std::nullopt}},
        {"600 s apart: two runs and a break",
         {use("com.a", 60, 100), use("com.b", 110, 120)}, 900,
         {minute(60), {interval(60, 100), interval(110, 585)}, {interval(100, 110)}, std::nullopt, minute(585)}},
        {"excluded uses still end in one run",
         {use("com.apple.loginwindow", 300, 400)}, 30,
         {minute(400), {interval(400, 600)}, {}, minute(400), std::nullopt}},
        {"present: the use in progress reaches now", {use("com.a", 500, 580)}, 30,
         {minute(500), {interval(500, 600)}, {}, minute(500), std::nullopt}},
        {"away: the run ends when the user left", {use("com.a", 500, 580)}, 900,
         {minute(500), {interval(500, 585)}, {}, std::nullopt, minute(585)}},
        {"away, a record ending after the user left", {use("com.a", 500, 590)}, 900,
         {minute(500), {interval(500, 590)}, {}, std::nullopt, minute(590)}},
        {"clipped to the window",
         {use("com.a", -60, 30), use("com.b", 590, 700), use("com.c", -100, -50), use("com.d", 50, 40)}, 0,
         {minute(0), {interval(0, 30), interval(590, 600)}, {interval(30, 590)}, minute(590), std::nullopt}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(MacScreenTimeBreaks::compute(row.records, minute(0), now, excluded, row.idle), row.expected);
    }
}

TEST(MacScreenTimeBreaksTest, LongestBreak)
{
    MacScreenTimeBreaks breaks;
    EXPECT_EQ(breaks.longestBreak(), std::nullopt);
    // Breaks of 12 and 30 minutes, so the longest is 30 × 60 = 1800 s.
    breaks.breaks = {interval(10, 22), interval(40, 70)};
    EXPECT_EQ(breaks.longestBreak(), 1800);
    EXPECT_EQ(MacScreenTimeBreaks::minimumBreak, 600);
}
