/*
 * Turns the engine's snapshot into the texts and bars a widget shows for one tool. `make` finds
 * the report, brings Claude's tokens up to `now` and asks `shortRow` and `longRow` for a row each.
 * Both try a live limit, then tokens, then a running count, then a limit that has ended, and may
 * return nothing. `otherRow` steps in when neither gave a row, so a summary from `make` has one or
 * two. `featured` then picks among finished summaries by the fractions and levels of their rows.
 */
#include "kit/widgets/aiusage/AIUsageToolSummary.h"

#include "kit/foundation/Graphemes.h"
#include "kit/widgets/aiusage/AIUsageWords.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

using Row = AIUsageToolSummary::Row;
using Window = Row::Window;

Row limitRow(const AIUsageLimit &limit, Window window, Date now, const LocalCalendar &calendar)
{
    Row row;
    row.window = window;
    row.title = limit.title();
    row.value = AIUsageWords::percent(limit.used);
    // A share that is not a number shows an empty bar.
    const double fraction = limit.used / 100.0;
    // A `used` of 42 fills 0.42 of the bar, 130 is held at 1.0 and a negative share at 0.0. The
    // value text receives the share as it was given.
    row.fraction = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
    row.level = limit.level();
    // A window that has not started gets no `resetsAt` in its row, even if the limit carries one.
    if (limit.notStarted) {
        row.caption = AIUsageWords::nothingUsedYet.toString();
    } else {
        row.resetsAt = limit.resetsAt;
        row.caption = AIUsageWords::resetCaption(limit.resetsAt, now, false, calendar);
    }
    return row;
}

// Leaves `fraction` and `level` unset. That marks the row as having no bar and keeps it out of
// `mostUsedRow`, and so out of the first choice in `featured`.
Row plainRow(Window window, QStringView title, const QString &value, const QString &caption)
{
    Row row;
    row.window = window;
    row.title = title.toString();
    row.value = value;
    row.caption = caption;
    return row;
}

// `hasFigures` and `valueParts` recognise a token count by this same suffix at the end of the
// value, so it has to stay last.
QString tokenCount(qint64 tokens, const LocalCalendar &calendar)
{
    return AIUsageWords::compactCount(tokens, calendar) + AIUsageWords::tokensSuffix;
}

QString countedSince(const QString &when)
{
    return AIUsageWords::since + when + AIUsageWords::onThisComputer;
}

// The limits that have not reset by `now`, checked without copying them.
bool anyLive(const QList<AIUsageLimit> &limits, Date now)
{
    return std::any_of(limits.begin(), limits.end(), [now](const AIUsageLimit &limit) { return limit.isLive(now); });
}

std::optional<Row> shortRow(const AIUsageReport *report, const std::optional<AIUsageTokenUse> &tokens, bool counting,
                            Date now, const LocalCalendar &calendar)
{
    if (report)
        if (const std::optional<AIUsageLimit> limit = report->shortLimit(now))
            return limitRow(*limit, Window::shortWindow, now, calendar);
    if (tokens && tokens->windowStart)
        return plainRow(Window::shortWindow, AIUsageWords::thisSession, tokenCount(tokens->window, calendar),
                        countedSince(AIUsageWords::shortTime(*tokens->windowStart, calendar)));
    // Tokens without a window start mean that nothing was counted or that `current` has dropped a
    // window that ran out; either way no session is open.
    if (tokens)
        return plainRow(Window::shortWindow, AIUsageWords::fiveHours, AIUsageWords::notStarted.toString(),
                        AIUsageWords::startsWithNextMessage.toString());
    if (counting)
        return plainRow(Window::shortWindow, AIUsageWords::fiveHours, AIUsageWords::noFigure.toString(),
                        AIUsageWords::countingSessions.toString());
    // Any live short limit has returned above, so one found here has ended. Its title is kept, but
    // its old share no longer applies and gives way to the sign for no figure.
    if (report)
        for (const AIUsageLimit &limit : report->limits)
            if (limit.isShort())
                return plainRow(Window::shortWindow, limit.title(), AIUsageWords::noFigure.toString(),
                                AIUsageWords::startedOverSinceItSaid.toString());
    return std::nullopt;
}

// Follows the order of `shortRow`, except that any token summary is enough here, even one with a
// week of 0. Once tokens are known, the steps below them are not reached.
std::optional<Row> longRow(const AIUsageReport *report, const std::optional<AIUsageTokenUse> &tokens, bool counting,
                           Date now, const LocalCalendar &calendar)
{
    if (report)
        if (const std::optional<AIUsageLimit> limit = report->longLimit(now))
            return limitRow(*limit, Window::longWindow, now, calendar);
    if (tokens)
        return plainRow(Window::longWindow, AIUsageWords::thisWeek, tokenCount(tokens->week, calendar),
                        countedSince(AIUsageWords::wideWeekday(tokens->weekStart, calendar)));
    if (counting)
        return plainRow(Window::longWindow, AIUsageWords::thisWeek, AIUsageWords::noFigure.toString(),
                        AIUsageWords::countingSessions.toString());
    if (report)
        for (const AIUsageLimit &limit : report->limits)
            if (limit.isLong())
                return plainRow(Window::longWindow, limit.title(), AIUsageWords::noFigure.toString(),
                                AIUsageWords::startedOverSinceItSaid.toString());
    return std::nullopt;
}

// `make` calls this only when there is neither a short nor a long row. Since ended limits of those
// kinds also yield rows, a live limit found here is of neither kind.
Row otherRow(AIUsageTool tool, const AIUsageReport *report, bool codexChecked, Date now, const LocalCalendar &calendar)
{
    if (report)
        for (const AIUsageLimit &limit : report->limits)
            if (limit.isLive(now))
                return limitRow(limit, Window::other, now, calendar);
    QStringView caption = AIUsageWords::noFiguresYet;
    // For Codex the caption tells a first look that is still to come from one that has been made
    // without leaving a limit to show.
    if (tool == AIUsageTool::codex)
        caption = codexChecked ? AIUsageWords::codexLimitsNextTurn : AIUsageWords::askingCodex;
    return plainRow(Window::other, AIUsageWords::limits, AIUsageWords::noFigure.toString(), caption.toString());
}

std::optional<QString> freshnessOf(const AIUsageReport *report, Date now, const LocalCalendar &calendar)
{
    // Freshness describes the measurement of the limits, so a summary whose rows rest on tokens or
    // ended limits alone gets none.
    if (!report || !report->asOf || !anyLive(report->limits, now))
        return std::nullopt;
    if (report->source == AIUsageSource::live)
        return AIUsageWords::nowWord.toString();
    return AIUsageWords::freshness(*report->asOf, now, calendar);
}

} // namespace

AIUsageToolSummary AIUsageToolSummary::make(AIUsageTool tool, const AIUsageSnapshot &snapshot, Date now,
                                            const LocalCalendar &calendar)
{
    const auto found = snapshot.reports.constFind(tool);
    // Points into the snapshot to avoid copying the report, and is used only during this call. The
    // row builders take null to mean that the tool has no report.
    const AIUsageReport *report = found == snapshot.reports.cend() ? nullptr : &*found;

    // Tokens reach the rows only for Claude; the other tools' counts reach views through the
    // snapshot's token tools.
    std::optional<AIUsageTokenUse> tokens;
    if (tool == AIUsageTool::claude && report && report->tokens)
        tokens = report->tokens->current(now, calendar);
    // True only while there is no token summary to show, so a running count cannot displace
    // figures already known.
    const bool counting = tool == AIUsageTool::claude && !tokens && snapshot.counting.contains(AIUsageTool::claude);

    AIUsageToolSummary summary;
    summary.tool = tool;
    if (report)
        summary.plan = report->plan;
    if (std::optional<Row> row = shortRow(report, tokens, counting, now, calendar))
        summary.rows.append(std::move(*row));
    if (std::optional<Row> row = longRow(report, tokens, counting, now, calendar))
        summary.rows.append(std::move(*row));
    // The fallback must wait until both rows have been tried, or it would stand beside a real one.
    if (summary.rows.isEmpty())
        summary.rows.append(otherRow(tool, report, snapshot.codexChecked, now, calendar));
    summary.freshness = freshnessOf(report, now, calendar);
    return summary;
}

// A tool listed twice in `tools` appears twice, and an installed tool missing from the list is
// left out.
QList<AIUsageTool> AIUsageToolSummary::shownTools(const QList<AIUsageTool> &tools, const AIUsageSnapshot &snapshot)
{
    QList<AIUsageTool> shown;
    std::copy_if(tools.begin(), tools.end(), std::back_inserter(shown),
                 [&snapshot](AIUsageTool candidate) { return snapshot.installed.contains(candidate); });
    return shown;
}

std::optional<AIUsageToolSummary::Row> AIUsageToolSummary::mostUsedRow() const
{
    std::optional<Row> chosen;
    // Rows without a bar are passed over, so `chosen` always holds a fraction and can be compared
    // without a further check.
    for (const Row &row : rows)
        if (row.fraction && (!chosen || *row.fraction > *chosen->fraction))
            chosen = row;
    return chosen;
}

bool AIUsageToolSummary::hasFigures() const
{
    return std::any_of(rows.begin(), rows.end(), [](const Row &row) {
        // A bar at 0 and a count of no tokens are figures too; what counts is that something was
        // measured, not that it is above zero.
        return row.fraction.has_value() || row.value.endsWith(AIUsageWords::tokensSuffix);
    });
}

std::optional<AIUsageToolSummary> AIUsageToolSummary::featured(const QList<AIUsageToolSummary> &summaries)
{
    const AIUsageToolSummary *chosen = nullptr;
    double fullest = 0;
    for (const AIUsageToolSummary &summary : summaries) {
        const std::optional<Row> row = summary.mostUsedRow();
        // Each summary is judged by its fullest row alone; if that row has no level or still has
        // plenty left, the summary is out of this first pass. `mostUsedRow` returns only rows with
        // a fraction, so it can be read below.
        if (!row || !row->level || *row->level == AIUsageLevel::plenty)
            continue;
        // Between two low tools at 0.85 and 0.95 the second is taken; at equal fractions the
        // earlier one stays.
        if (!chosen || *row->fraction > fullest) {
            chosen = &summary;
            fullest = *row->fraction;
        }
    }
    if (chosen)
        return *chosen;
    // No tool is running low, so fullness no longer matters and the order of the list decides.
    for (const AIUsageToolSummary &summary : summaries)
        if (summary.hasFigures())
            return summary;
    if (summaries.isEmpty())
        return std::nullopt;
    return summaries.first();
}

std::pair<QString, QString> AIUsageToolSummary::Row::valueParts() const
{
    // The unit must be whole characters at the end: a "%" that a combining mark has joined is
    // part of another character and no unit.
    const auto split = [this](QStringView unit, qsizetype unitCharacters) -> std::optional<std::pair<QString, QString>> {
        // Counts user-perceived characters, so `unitCharacters` must be the unit's length in them:
        // 1 for the percent sign, 7 for the token suffix with its space. "12.3K tokens" has 12,
        // and 12 - 7 leaves the 5 of "12.3K".
        const qsizetype characters = graphemeCount(value);
        // A value no longer than the unit is not split, so the number part is never empty.
        if (characters <= unitCharacters)
            return std::nullopt;
        const QStringView number = graphemePrefix(value, characters - unitCharacters);
        // The cut is made at the prefix's size in UTF-16 units, which is what `sliced` expects;
        // the character count would be wrong where one character takes several units.
        if (QStringView(value).sliced(number.size()) != unit)
            return std::nullopt;
        return std::pair{number.toString(), unit.toString()};
    };
    if (const auto parts = split(AIUsageWords::percentSign, 1))
        return *parts;
    if (const auto parts = split(AIUsageWords::tokensSuffix, 7))
        return *parts;
    // Words such as "Not started" end up here whole, with an empty unit.
    return {value, QString()};
}

} // namespace kit
