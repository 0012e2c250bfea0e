/*
 * Checks how a tool's reported limits and counted tokens turn into the rows a view shows. The row
 * tests put a report into a snapshot and have make build the summary for a fixed moment and
 * calendar, so captions that mention times can be compared as exact text. For Claude a current
 * limit fills a window's row first, then counted tokens, and otherwise a dash or a few words say
 * why there is no figure. The last tests pick among finished summaries and split a row's value
 * into number and unit.
 */
#include "kit/widgets/aiusage/AIUsageToolSummary.h"
#include "kit/widgets/aiusage/AIUsageWords.h"

#include "tests/kit/widgets/aiusage/PinnedCalendars.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using kit::AIUsageLevel;
using kit::AIUsageLimit;
using kit::AIUsageReport;
using kit::AIUsageSnapshot;
using kit::AIUsageTool;
using kit::AIUsageToolSummary;
using Row = AIUsageToolSummary::Row;
using Window = Row::Window;

const kit::LocalCalendar us = pinnedCalendar("en_US", "UTC");
// A Thursday. Reset times, window starts and ages in this file are set relative to this moment, so
// changing it also changes expected texts such as "Since Sunday".
const kit::Date now = utc(2024, 5, 9, 10);
const QString dash = u"\u2013"_s;

// resetsIn is in seconds from now; a negative value makes a limit whose window has already ended.
AIUsageLimit limit(double used, std::optional<qint64> minutes, double resetsIn, std::optional<QString> name = std::nullopt)
{
    return AIUsageLimit{.used = used, .windowMinutes = minutes, .resetsAt = now.adding(resetsIn), .name = name};
}

// The tool is marked as installed and its report is filed under its own key, so the two cannot
// disagree.
AIUsageSnapshot snapshotWith(const AIUsageReport &report)
{
    AIUsageSnapshot snapshot;
    snapshot.installed = {report.tool};
    snapshot.reports.insert(report.tool, report);
    return snapshot;
}

// Fraction, level and reset time keep their defaults, so comparing a whole row with this one also
// proves that no bar or reset time was set.
Row plain(Window window, const QString &title, const QString &value, const QString &caption)
{
    return Row{.window = window, .title = title, .value = value, .caption = caption};
}

AIUsageToolSummary summaryOf(AIUsageTool tool, const AIUsageSnapshot &snapshot)
{
    return AIUsageToolSummary::make(tool, snapshot, now, us);
}

} // namespace

TEST(AIUsageToolSummary, ToolsWithoutFiguresSayWhy)
{
    const AIUsageToolSummary gemini = summaryOf(AIUsageTool::gemini, AIUsageSnapshot{});
    EXPECT_EQ(gemini.plan, std::nullopt);
    EXPECT_EQ(gemini.freshness, std::nullopt);
    EXPECT_EQ(gemini.rows, QList<Row>{plain(Window::other, u"Limits"_s, dash, u"No figures yet"_s)});

    AIUsageSnapshot snapshot;
    EXPECT_EQ(summaryOf(AIUsageTool::codex, snapshot).rows.first().caption, u"Asking Codex\u2026"_s);
    // Without a report, this flag alone decides between "still asking" and "asked, but nothing to
    // show until the next turn".
    snapshot.codexChecked = true;
    EXPECT_EQ(summaryOf(AIUsageTool::codex, snapshot).rows.first().caption, u"Its limits come with its next turn"_s);

    // Token counts of the other tools reach views through the snapshot, not these rows.
    const AIUsageReport droid{.tool = AIUsageTool::droid, .tokens = kit::AIUsageTokenUse{.windowStart = now, .window = 5}};
    EXPECT_EQ(summaryOf(AIUsageTool::droid, snapshotWith(droid)).rows,
              QList<Row>{plain(Window::other, u"Limits"_s, dash, u"No figures yet"_s)});
}

TEST(AIUsageToolSummary, LimitRowsShowShortThenLong)
{
    // The weekly limit is listed first on purpose: the rows must come out ordered by window, not
    // in the report's order.
    AIUsageReport report{.tool = AIUsageTool::codex,
                         .plan = u"Plus"_s,
                         .limits = {limit(92, 10080, 3 * 86400), limit(69.5, 300, 7500)},
                         .asOf = now.adding(-12 * 60),
                         .source = kit::AIUsageSource::log};
    const AIUsageToolSummary summary = summaryOf(AIUsageTool::codex, snapshotWith(report));
    ASSERT_EQ(summary.rows.size(), 2);
    EXPECT_EQ(summary.plan, u"Plus"_s);
    const Row &shortRow = summary.rows[0];
    EXPECT_EQ(shortRow.window, Window::shortWindow);
    EXPECT_EQ(shortRow.title, u"5 hours"_s);
    EXPECT_EQ(shortRow.value, u"70%"_s);
    // Only the text is rounded, from 69.5 to 70%; the bar keeps the exact share.
    EXPECT_DOUBLE_EQ(*shortRow.fraction, 0.695);
    EXPECT_EQ(shortRow.level, AIUsageLevel::low);
    EXPECT_EQ(shortRow.resetsAt, now.adding(7500));
    EXPECT_EQ(shortRow.caption, kit::AIUsageWords::resetCaption(now.adding(7500), now, false, us));
    // 7500 seconds are 2 hours and 5 minutes.
    EXPECT_TRUE(shortRow.caption.endsWith(u" \u00B7 in 2 hr 5 min"_s));
    EXPECT_EQ(summary.rows[1].title, u"This week"_s);
    EXPECT_EQ(summary.rows[1].level, AIUsageLevel::nearlyGone);
    EXPECT_EQ(summary.freshness, u"12 min ago"_s);

    // A live report reads "Now" even though its asOf is still 12 minutes old; the age counts for
    // the log source above.
    report.source = kit::AIUsageSource::live;
    EXPECT_EQ(summaryOf(AIUsageTool::codex, snapshotWith(report)).freshness, u"Now"_s);
}

TEST(AIUsageToolSummary, LimitsBeyondTheirWindowAndNotStarted)
{
    // A window that has not started has a reset time in the report, but the row must leave it out,
    // as the five hours only begin with the first use.
    AIUsageLimit fresh = limit(0, 300, 18000);
    fresh.notStarted = true;
    const AIUsageReport report{.tool = AIUsageTool::codex,
                               .limits = {fresh, limit(150, 10080, -60)},
                               .asOf = now,
                               .source = kit::AIUsageSource::live};
    const AIUsageToolSummary summary = summaryOf(AIUsageTool::codex, snapshotWith(report));
    ASSERT_EQ(summary.rows.size(), 2);
    EXPECT_EQ(summary.rows[0],
              (Row{Window::shortWindow, u"5 hours"_s, u"0%"_s, 0.0, AIUsageLevel::plenty, std::nullopt, u"Nothing used yet"_s}));
    // The reset was a minute ago, so the 150% belongs to a window that is over and must not be
    // shown as current.
    EXPECT_EQ(summary.rows[1], plain(Window::longWindow, u"This week"_s, dash, u"Started over since it last said"_s));

    // Over its allowance: the bar stays full.
    const AIUsageReport over{.tool = AIUsageTool::claude, .limits = {limit(150, 300, 60)}};
    const Row overRow = summaryOf(AIUsageTool::claude, snapshotWith(over)).rows.first();
    // The text tells the true 150% while the fraction is capped at 1.0, since a bar cannot be more
    // than full.
    EXPECT_EQ(overRow.value, u"150%"_s);
    EXPECT_EQ(overRow.fraction, 1.0);

    // Nothing current: no freshness.
    const AIUsageReport ended{.tool = AIUsageTool::claude, .limits = {limit(50, 10080, -1)}, .asOf = now};
    const AIUsageToolSummary endedSummary = summaryOf(AIUsageTool::claude, snapshotWith(ended));
    // The report does have an asOf, but its only limit has ended, so an age would describe a
    // figure that is not on show.
    EXPECT_EQ(endedSummary.freshness, std::nullopt);
    EXPECT_EQ(endedSummary.rows, QList<Row>{plain(Window::longWindow, u"This week"_s, dash, u"Started over since it last said"_s)});

    // A named limit without a window is the one other row.
    const AIUsageReport named{.tool = AIUsageTool::claude, .limits = {limit(30, std::nullopt, 600, u"Spend limit"_s)}};
    const QList<Row> namedRows = summaryOf(AIUsageTool::claude, snapshotWith(named)).rows;
    ASSERT_EQ(namedRows.size(), 1);
    EXPECT_EQ(namedRows.first().window, Window::other);
    EXPECT_EQ(namedRows.first().title, u"Spend limit"_s);
    EXPECT_EQ(namedRows.first().value, u"30%"_s);
}

TEST(AIUsageToolSummary, ClaudeTokensStandInForMissingLimits)
{
    const kit::Date weekStart = kit::AIUsageTokenUse::weekStartFor(now, us);
    // The window opened at 8:15 and runs to 13:15, so it is still open at 10:00. The week began on
    // Sunday 5 May, which gives the "Since Sunday" caption below.
    const kit::AIUsageTokenUse tokens{.windowStart = utc(2024, 5, 9, 8, 15), .window = 12345, .weekStart = weekStart, .week = 1234567};
    const AIUsageToolSummary counted =
        summaryOf(AIUsageTool::claude, snapshotWith(AIUsageReport{.tool = AIUsageTool::claude, .tokens = tokens}));
    const QString since = u"Since "_s;
    const QString here = u" \u00B7 on this computer"_s;
    EXPECT_EQ(counted.rows,
              (QList<Row>{plain(Window::shortWindow, u"This session"_s, u"12.3K tokens"_s,
                                since + kit::AIUsageWords::shortTime(*tokens.windowStart, us) + here),
                          plain(Window::longWindow, u"This week"_s, u"1.23M tokens"_s, since + u"Sunday"_s + here)}));

    kit::AIUsageTokenUse ended = tokens;
    // Exactly five hours ago counts as ended, so the short row falls back to "Not started" while
    // the weekly row stays.
    ended.windowStart = now.adding(-5 * 3600);
    const AIUsageToolSummary idle =
        summaryOf(AIUsageTool::claude, snapshotWith(AIUsageReport{.tool = AIUsageTool::claude, .tokens = ended}));
    EXPECT_EQ(idle.rows.first(), plain(Window::shortWindow, u"5 hours"_s, u"Not started"_s, u"Starts with your next message"_s));
    EXPECT_EQ(idle.rows.size(), 2);

    // The report has neither limits nor tokens; being in the counting set is what turns both rows
    // into "Counting its sessions".
    AIUsageSnapshot counting = snapshotWith(AIUsageReport{.tool = AIUsageTool::claude});
    counting.counting.insert(AIUsageTool::claude);
    EXPECT_EQ(summaryOf(AIUsageTool::claude, counting).rows,
              (QList<Row>{plain(Window::shortWindow, u"5 hours"_s, dash, u"Counting its sessions\u2026"_s),
                          plain(Window::longWindow, u"This week"_s, dash, u"Counting its sessions\u2026"_s)}));

    // A limit wins over the counted tokens of its window.
    const AIUsageReport both{.tool = AIUsageTool::claude, .limits = {limit(10, 300, 600)}, .tokens = tokens};
    const QList<Row> bothRows = summaryOf(AIUsageTool::claude, snapshotWith(both)).rows;
    // The choice is made for each window on its own: the limit covers only the five hours, so the
    // week still shows its token count.
    EXPECT_EQ(bothRows[0].value, u"10%"_s);
    EXPECT_EQ(bothRows[1].value, u"1.23M tokens"_s);
}

TEST(AIUsageToolSummary, FeaturedAndShownTools)
{
    // Builds a summary with a single row whose fraction and level both come from the same
    // percentage, as featured needs no text.
    const auto withRow = [](AIUsageTool tool, double used) {
        return AIUsageToolSummary{.tool = tool,
                                  .rows = {Row{.fraction = used / 100, .level = kit::AIUsageLevels::fromPercent(used)}}};
    };
    const AIUsageToolSummary plentyOne = withRow(AIUsageTool::claude, 40), lowOne = withRow(AIUsageTool::codex, 75),
                             goneOne = withRow(AIUsageTool::gemini, 92);
    EXPECT_EQ(AIUsageToolSummary::featured({plentyOne, lowOne, goneOne}), goneOne);
    // Both stand at 75%, and the one listed first is kept, so the choice does not flicker between
    // equal tools.
    EXPECT_EQ(AIUsageToolSummary::featured({lowOne, withRow(AIUsageTool::droid, 75)}), lowOne);
    const AIUsageToolSummary words{.tool = AIUsageTool::droid, .rows = {plain(Window::other, u"Limits"_s, dash, u""_s)}};
    const AIUsageToolSummary tokens{.tool = AIUsageTool::claude, .rows = {plain(Window::shortWindow, u""_s, u"5 tokens"_s, u""_s)}};
    // A token count is a figure too: it is featured ahead of the 40% limit listed after it, while
    // the summary that only holds a dash is passed over.
    EXPECT_EQ(AIUsageToolSummary::featured({words, tokens, plentyOne}), tokens);
    EXPECT_EQ(AIUsageToolSummary::featured({words, withRow(AIUsageTool::codex, 10)}).value().tool, AIUsageTool::codex);
    // With no figure anywhere, the summary without one is still better than nothing; only an empty
    // list gives no result.
    EXPECT_EQ(AIUsageToolSummary::featured({words}), words);
    EXPECT_EQ(AIUsageToolSummary::featured({}), std::nullopt);

    AIUsageSnapshot snapshot;
    // Installed in the opposite order to the list below: the result follows the order of that list
    // and leaves out Claude, which is not installed.
    snapshot.installed = {AIUsageTool::gemini, AIUsageTool::codex};
    EXPECT_EQ(AIUsageToolSummary::shownTools({AIUsageTool::claude, AIUsageTool::codex, AIUsageTool::gemini}, snapshot),
              (QList<AIUsageTool>{AIUsageTool::codex, AIUsageTool::gemini}));
}

TEST(AIUsageToolSummary, ValuePartsCutBetweenCharacters)
{
    // A unit is split off only when something is left in front of it, so "%" and " tokens" alone
    // stay whole as the number. The unit keeps its leading space, so number and unit joined give
    // the value again. The last row's emoji is several code points that form one character and
    // must not be cut apart.
    const struct {
        QString value;
        QString number;
        QString unit;
    } rows[] = {
        {u"42%"_s, u"42"_s, u"%"_s},
        {u"12.3K tokens"_s, u"12.3K"_s, u" tokens"_s},
        {u"\u2013"_s, u"\u2013"_s, u""_s},
        {u"%"_s, u"%"_s, u""_s},
        {u" tokens"_s, u" tokens"_s, u""_s},
        {u"Not started"_s, u"Not started"_s, u""_s},
        // A combining mark makes the last character something other than a percent sign.
        {u"42%\u0301"_s, u"42%\u0301"_s, u""_s},
        {u"\U0001F469\u200D\U0001F4BB tokens"_s, u"\U0001F469\u200D\U0001F4BB"_s, u" tokens"_s},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.value.toStdString());
        const auto [number, unit] = Row{.value = row.value}.valueParts();
        EXPECT_EQ(number, row.number);
        EXPECT_EQ(unit, row.unit);
    }
}
