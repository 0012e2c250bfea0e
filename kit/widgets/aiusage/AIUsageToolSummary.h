#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/aiusage/AIUsageLevel.h"
#include "kit/widgets/aiusage/AIUsageSnapshot.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace kit {

// What a widget shows of one tool: its plan, one or two rows (the short window, then the long
// one, or a single other row) and how fresh the figures are. Built from the engine's snapshot
// at a moment; rate limits always win over token counts.
struct AIUsageToolSummary {
    struct Row {
        enum class Window { shortWindow, longWindow, other };

        Window window = Window::other;
        QString title;
        // "42%", "12.3K tokens", a word such as "Not started", or "–" without a figure.
        QString value;
        // How full the bar is, 0 to 1; only on rows made from a limit.
        std::optional<double> fraction;
        std::optional<AIUsageLevel> level;
        // Only on rows of a started limit that has a reset moment.
        std::optional<Date> resetsAt;
        QString caption;

        // The value split into its number and its unit ("%" or " tokens"), cut between
        // user-perceived characters; the whole value and no unit when it has neither.
        std::pair<QString, QString> valueParts() const;

        friend bool operator==(const Row &, const Row &) = default;
    };

    AIUsageTool tool = AIUsageTool::claude;
    std::optional<QString> plan;
    QList<Row> rows;
    std::optional<QString> freshness;

    static AIUsageToolSummary make(AIUsageTool tool, const AIUsageSnapshot &snapshot, Date now,
                                   const LocalCalendar &calendar = LocalCalendar::current());

    // The tools of `tools` that are installed, in the order of `tools`.
    static QList<AIUsageTool> shownTools(const QList<AIUsageTool> &tools, const AIUsageSnapshot &snapshot);
    // The summary to show when there is room for one: the fullest row running low or nearly
    // gone, else the first with figures, else the first.
    static std::optional<AIUsageToolSummary> featured(const QList<AIUsageToolSummary> &summaries);

    // The row with the largest fraction; the earlier one on a tie.
    std::optional<Row> mostUsedRow() const;
    // A row with a bar or a token count, rather than only dashes and words.
    bool hasFigures() const;

    friend bool operator==(const AIUsageToolSummary &, const AIUsageToolSummary &) = default;
};

} // namespace kit
