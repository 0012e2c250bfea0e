/*
 * Asks a message database for the tokens of each assistant message and keeps them by message id,
 * to be summed per minute. The first count, and each one without a set of changes, replaces all
 * kept replies; the others ask again only about sessions updated since shortly before
 * `m_lastAsked`. Since entries are keyed by id, rows read twice through that overlap are not
 * counted twice.
 */
#include "kit/widgets/aiusage/counters/AIUsageOpenCodeCounter.h"

#include "kit/widgets/aiusage/files/AIUsageCounting.h"
#include "kit/widgets/aiusage/files/AIUsageDatabase.h"

#include <QFileInfo>

#include <cmath>
#include <string_view>

namespace kit {

namespace {

// Shared by both queries so they count alike. Each part needs its own COALESCE, as in SQL one NULL
// would make the whole sum NULL.
#define PELLMAR_OPENCODE_SUM                                                                                           \
    "COALESCE(json_extract(data, '$.tokens.input'), 0) + COALESCE(json_extract(data, '$.tokens.output'), 0)\n"          \
    "+ COALESCE(json_extract(data, '$.tokens.reasoning'), 0) + COALESCE(json_extract(data, '$.tokens.cache.read'), 0)\n" \
    "+ COALESCE(json_extract(data, '$.tokens.cache.write'), 0)"
#define PELLMAR_OPENCODE_ROLE "json_extract(data, '$.role') = 'assistant'"

} // namespace

const char *const AIUsageOpenCodeCounter::fullQuery =
    "SELECT id, time_created, " PELLMAR_OPENCODE_SUM " FROM message WHERE time_created >= ?1 AND " PELLMAR_OPENCODE_ROLE;
// Filters by the session's update time, not the message's age, so an older message whose counts
// have grown is read again.
const char *const AIUsageOpenCodeCounter::recentQuery =
    "SELECT id, time_created, " PELLMAR_OPENCODE_SUM " FROM message\n"
    "WHERE session_id IN (SELECT id FROM session WHERE time_updated >= ?2) AND time_created >= ?1 AND " PELLMAR_OPENCODE_ROLE;

#undef PELLMAR_OPENCODE_SUM
#undef PELLMAR_OPENCODE_ROLE

QStringList AIUsageOpenCodeCounter::paths() const
{
    return {QFileInfo(m_database).path()};
}

bool AIUsageOpenCodeCounter::matters(const QString &path) const
{
    // In write-ahead mode SQLite writes commits to the "-wal" file first, so the database file
    // itself may stay unchanged.
    return path.endsWith(QLatin1StringView("/opencode.db")) || path.endsWith(QLatin1StringView("/opencode.db-wal"));
}

AIUsageTokenUse AIUsageOpenCodeCounter::count(const std::optional<QSet<QString>> &changed, Date now)
{
    const AIUsageCounting::Horizon window = AIUsageCounting::Horizon::at(now, m_calendar);
    const double horizon = window.since;
    const auto milliseconds = [](double seconds) -> qint64 {
        // Cuts off fractions, so 12.3456 s becomes 12345 ms; what is not finite or too large
        // becomes 0.
        const double value = std::trunc(seconds * 1000);
        return std::isfinite(value) && std::abs(value) < 9e18 ? static_cast<qint64>(value) : 0;
    };
    if (const std::optional<AIUsageDatabase> database = AIUsageDatabase::open(m_database)) {
        const bool full = !m_lastAsked || !changed;
        // Cleared only once the database is open; if it cannot be opened, the earlier replies
        // still answer.
        if (full)
            m_replies.replies.clear();
        const QList<qint64> bindings = full ? QList<qint64>{milliseconds(horizon)}
                                            : QList<qint64>{milliseconds(horizon), *m_lastAsked - overlapMilliseconds};
        const AIUsageDatabase::Ending ending =
            database->query(full ? fullQuery : recentQuery, bindings, [this](const AIUsageDatabase::Row &row) {
                const qint64 tokens = row.integer(2);
                if (row.isNull(0) || tokens <= 0)
                    return;
                const QByteArrayView id = row.bytes(0);
                m_replies.replies.insert(AIUsageCounting::keyOf(std::string_view(id.data(), static_cast<size_t>(id.size()))),
                                         {row.integer(1) / 60000, tokens});
            });
        // A query that broke off leaves the earlier time in place, so the next one asks from
        // there.
        if (ending == AIUsageDatabase::Ending::done)
            m_lastAsked = milliseconds(now.unixSeconds());
    }
    return window.use(m_replies.minutes(AIUsageCounting::minuteOf(horizon)));
}

void AIUsageOpenCodeCounter::reset()
{
    m_replies.replies.clear();
    m_lastAsked.reset();
}

} // namespace kit
