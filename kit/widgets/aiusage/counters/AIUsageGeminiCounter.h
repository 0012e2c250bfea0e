#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/AIUsagePace.h"
#include "kit/widgets/aiusage/counters/AIUsageReplies.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"

#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <optional>
#include <string_view>

namespace kit {

// Gemini's tokens per minute, from the chats it keeps below its store folder (~/.gemini/tmp,
// one folder per project with a "chats" folder inside): JSON-lines files are read on from
// where the last count stopped, a line kept back until its line feed is written; whole JSON
// files are read again when they change. Replies are kept by their message id, so a reply read
// twice replaces its entry. Only ids, times and token counts are taken; nothing is written.
//
// Not thread-safe: the engine runs every call on the counter's queue ("app.orlanthe.ai-usage.gemini").
class AIUsageGeminiCounter final : public AIUsageTokenCounter {
public:
    static constexpr qint64 chunkSize = qint64{1} << 20;
    static constexpr qint64 longestLine = qint64{16} << 20;
    // A whole chat document larger than this is not read.
    static constexpr qint64 largestDocument = qint64{256} << 20;
    static constexpr std::string_view tokensNeedle{R"("tokens")"};

    struct Mark {
        quint64 offset = 0;
        quint64 size = 0;
        std::optional<Date> modified;
        Date created = distantPast;
        quint64 inode = 0;
        friend bool operator==(const Mark &, const Mark &) = default;
    };

    struct Statistics {
        qint64 filesOpened = 0;
        qint64 bytesRead = 0;
    };

    explicit AIUsageGeminiCounter(const QString &root, AIUsagePaceClock &paceClock = AIUsagePaceClock::system());

    AIUsageTool tool() const override { return AIUsageTool::gemini; }
    QStringList paths() const override { return {m_root}; }
    bool matters(const QString &path) const override;
    AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, Date now) override;
    void reset() override;

    // The tokens of a "tokens" object at the scanner: the total when above 0, else the sum of
    // its parts; none when it is no object or is malformed. Sums saturate.
    static std::optional<qint64> readTokens(AIUsageJSONScanner &scanner);

    void setPaces(bool paces) { m_paces = paces; }
    void setCalendar(std::optional<LocalCalendar> calendar) { m_calendar = std::move(calendar); }
    const QString &root() const { return m_root; }
    const Statistics &statistics() const { return m_statistics; }
    const QHash<QString, Mark> &marks() const { return m_marks; }

private:
    struct Message;
    void readFile(const QString &path, double since);
    quint64 readLines(int fd, quint64 start, double since);
    void readDocument(QByteArrayView bytes, double since);
    void readRecordLine(const char *bytes, qint64 count, double since);
    void readMessages(AIUsageJSONScanner &scanner, double since);
    void record(const AIUsageJSONScanner &scanner, const Message &message, double since);
    void rest() const;

    QString m_root;
    AIUsagePaceClock &m_paceClock;
    QHash<QString, Mark> m_marks;
    AIUsageReplies m_replies;
    bool m_hasCounted = false;
    bool m_paces = true;
    std::optional<AIUsagePace> m_pace;
    std::optional<LocalCalendar> m_calendar;
    Statistics m_statistics;
};

} // namespace kit
