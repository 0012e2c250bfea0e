/*
 * Keeps a table of tokens per minute and tops it up with one SQL query per count. `count` clears
 * the table when it is given no set of changes, asks for rows past `m_lastRow`, drops the minutes
 * before the window and answers from the rest. When the database cannot be opened or lacks the
 * table, the kept minutes answer alone.
 */
#include "kit/widgets/aiusage/counters/AIUsageCopilotCounter.h"

#include "kit/widgets/aiusage/files/AIUsageCounting.h"
#include "kit/widgets/aiusage/files/AIUsageDatabase.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace kit {

const char *const AIUsageCopilotCounter::query =
    "SELECT id, CAST(strftime('%s', created_at) AS INTEGER), COALESCE(input_tokens, 0) + COALESCE(output_tokens, 0)\n"
    "FROM assistant_usage_events WHERE id > ?1 AND CAST(strftime('%s', created_at) AS INTEGER) >= ?2";

QStringList AIUsageCopilotCounter::paths() const
{
    return {QFileInfo(m_database).path()};
}

bool AIUsageCopilotCounter::matters(const QString &path) const
{
    return path.endsWith(QLatin1StringView("/session-store.db")) || path.endsWith(QLatin1StringView("/session-store.db-wal"));
}

AIUsageTokenUse AIUsageCopilotCounter::count(const std::optional<QSet<QString>> &changed, Date now)
{
    const AIUsageCounting::Horizon window = AIUsageCounting::Horizon::at(now, m_calendar);
    const double horizon = window.since;
    if (!changed)
        reset();
    const std::optional<AIUsageDatabase> database = AIUsageDatabase::open(m_database);
    if (database && database->hasTable(QStringLiteral("assistant_usage_events"))) {
        const double seconds = std::trunc(horizon);
        // A value that is not finite or does not fit 64 bits becomes 0, as casting it would be
        // undefined.
        const qint64 since = std::isfinite(seconds) && std::abs(seconds) < 9e18 ? static_cast<qint64>(seconds) : 0;
        database->query(query, {m_lastRow, since}, [this](const AIUsageDatabase::Row &row) {
            const qint64 tokens = row.integer(2);
            if (tokens > 0)
                AIUsageCounting::addTokens(m_minutes, row.integer(1) / 60, tokens);
            // Rows without tokens move this on too, so they are not asked for again; `max`, as the
            // query sets no order.
            m_lastRow = std::max(m_lastRow, row.integer(0));
        });
    }
    AIUsageCounting::dropBefore(m_minutes, AIUsageCounting::minuteOf(horizon));
    return window.use(m_minutes);
}

void AIUsageCopilotCounter::reset()
{
    m_minutes.clear();
    m_lastRow = 0;
}

} // namespace kit
