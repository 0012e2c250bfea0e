#pragma once

#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/aiusage/counters/AIUsageReplies.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"

#include <QString>

#include <optional>

namespace kit {

// OpenCode's tokens per minute, from the assistant messages of its SQLite store
// (~/.local/share/opencode/opencode.db), read-only. The first count, and every count asked
// for in full, reads every assistant message since the horizon; later counts read only the
// messages of the sessions updated since ten minutes before the last complete count. A
// message read again replaces its entry, so a reply that grew is counted once.
//
// Not thread-safe: the engine runs every call on the counter's queue ("app.orlanthe.ai-usage.opencode").
class AIUsageOpenCodeCounter final : public AIUsageTokenCounter {
public:
    static const char *const fullQuery;
    static const char *const recentQuery;
    // How far before the last complete count the recent query reaches back.
    static constexpr qint64 overlapMilliseconds = 600000;

    explicit AIUsageOpenCodeCounter(QString database) : m_database(std::move(database)) {}

    AIUsageTool tool() const override { return AIUsageTool::opencode; }
    QStringList paths() const override;
    bool matters(const QString &path) const override;
    AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, Date now) override;
    void reset() override;

    // The calendar whose weeks the counts follow; the current one's when not set.
    void setCalendar(std::optional<LocalCalendar> calendar) { m_calendar = std::move(calendar); }
    // Milliseconds since 1970 at which the last complete count began.
    std::optional<qint64> lastAsked() const { return m_lastAsked; }

private:
    QString m_database;
    AIUsageReplies m_replies;
    std::optional<qint64> m_lastAsked;
    std::optional<LocalCalendar> m_calendar;
};

} // namespace kit
