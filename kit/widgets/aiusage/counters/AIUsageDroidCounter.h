#pragma once

#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>

namespace kit {

// Droid's tokens per minute, from the running totals in the top-level "tokenUsage" of its
// session settings files (~/.factory/sessions/**/*.settings.json). A file's growth since its
// last reading is added at the minute the file was last changed; a lower total is remembered
// and nothing is taken back. The first count of a long-lived file adds its whole total at its
// last change, as Droid keeps no history of when the tokens were spent.
//
// Not thread-safe: the engine runs every call on the counter's queue ("app.orlanthe.ai-usage.droid").
class AIUsageDroidCounter final : public AIUsageTokenCounter {
public:
    // Settings files are small; a larger one is not Droid's and is not read.
    static constexpr qint64 largestFile = qint64{16} * 1024 * 1024;

    explicit AIUsageDroidCounter(const QString &root);

    AIUsageTool tool() const override { return AIUsageTool::droid; }
    QStringList paths() const override { return {m_root}; }
    bool matters(const QString &path) const override { return path.endsWith(QLatin1StringView(".settings.json")); }
    AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, Date now) override;
    void reset() override;

    // The sum of the four counters of the top-level "tokenUsage"; none when the bytes hold no
    // well-formed one. Sums saturate.
    static std::optional<qint64> tokenTotal(QByteArrayView bytes);

    void setCalendar(std::optional<LocalCalendar> calendar) { m_calendar = std::move(calendar); }
    const QString &root() const { return m_root; }

private:
    void readFile(const QString &path, double since);

    QString m_root;
    QHash<QString, qint64> m_totals;
    AIUsageTokenUse::MinuteTable m_minutes;
    bool m_hasCounted = false;
    std::optional<LocalCalendar> m_calendar;
};

} // namespace kit
