#pragma once

#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"

#include <QString>

#include <optional>

namespace kit {

// Copilot's tokens per minute, from the rows of `assistant_usage_events` in its SQLite session
// store (~/.copilot/session-store.db), read-only. Rows are numbered upwards as Copilot writes
// them, so after a full count only the rows past the highest id read are asked for.
//
// Not thread-safe: the engine runs every call on the counter's queue ("app.orlanthe.ai-usage.copilot").
class AIUsageCopilotCounter final : public AIUsageTokenCounter {
public:
    static const char *const query;

    explicit AIUsageCopilotCounter(QString database) : m_database(std::move(database)) {}

    AIUsageTool tool() const override { return AIUsageTool::copilot; }
    QStringList paths() const override;
    bool matters(const QString &path) const override;
    AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, Date now) override;
    void reset() override;

    void setCalendar(std::optional<LocalCalendar> calendar) { m_calendar = std::move(calendar); }
    qint64 lastRow() const { return m_lastRow; }

private:
    QString m_database;
    AIUsageTokenUse::MinuteTable m_minutes;
    qint64 m_lastRow = 0;
    std::optional<LocalCalendar> m_calendar;
};

} // namespace kit
