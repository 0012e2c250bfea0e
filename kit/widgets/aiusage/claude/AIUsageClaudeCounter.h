#pragma once

#include "kit/foundation/Date.h"
#include "kit/foundation/LocalCalendar.h"
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"
#include "kit/widgets/aiusage/AIUsagePace.h"
#include "kit/widgets/aiusage/files/AIUsageTokenCounter.h"

#include <QHash>
#include <QString>

#include <memory>
#include <optional>
#include <string_view>

namespace kit {

// Claude's tokens per minute, from the transcripts Claude writes below ~/.claude/projects: one
// JSON object a line, appended while a conversation goes on, often hundreds of megabytes in
// all. Each file is read once, from where the last count stopped, in 1 MiB positional reads
// past the page cache, and its lines are looked at in place; a large file first met after
// the counting horizon began is entered near it by bisection. The transcripts hold the user's
// conversations: only the reply keys, token totals and times are taken from them, nothing
// else is kept, and nothing is ever written.
//
// A transcript rewritten in place is counted again from its start while its old counts stay,
// and a file that could not be opened is marked read at its size, so it is tried again only
// once it changes; both as Claude's own usage figures behave.
//
// Not thread-safe: the engine runs every call on the counter's queue ("app.orlanthe.ai-usage.claude").
class AIUsageClaudeCounter final : public AIUsageTokenCounter {
public:
    static constexpr qint64 chunkSize = qint64{1} << 20;
    // Files this large, created before the horizon, are entered by bisection.
    static constexpr qint64 seekingSize = qint64{8} << 20;
    // Bisection stops once the range left is this narrow.
    static constexpr qint64 seekingWindow = qint64{2} << 20;
    // A line longer than this is dropped unread.
    static constexpr qint64 longestLine = qint64{16} << 20;
    // Only lines naming the assistant's role in their first bytes are parsed.
    static constexpr qint64 quickTestLength = 4096;
    static constexpr std::string_view roleNeedle{R"("role":"assistant")"};
    static constexpr std::string_view timestampNeedle{R"("timestamp":")"};

    // How far one file has been read.
    struct Mark {
        quint64 offset = 0;
        quint64 size = 0;
        std::optional<Date> modified;
        Date created = distantPast;
        quint64 inode = 0;
        // The last reply met in the file: a reply written again on a later line with a larger
        // total adds only its growth.
        std::optional<qint64> lastKey;
        qint64 lastTokens = 0;
        qint64 lastMinute = 0;
        bool lastCounted = false;

        friend bool operator==(const Mark &, const Mark &) = default;
    };

    // One assistant reply of a line.
    struct Reply {
        qint64 key = 0;
        qint64 tokens = 0;
        double time = 0;
        friend bool operator==(const Reply &, const Reply &) = default;
    };

    // What counting has cost since the counter was made, for tests and measurements.
    struct Statistics {
        qint64 filesOpened = 0;
        qint64 bytesRead = 0;
        qint64 seekReads = 0;
    };

    // `folder` is Claude's projects folder; its links are resolved once, here.
    explicit AIUsageClaudeCounter(const QString &folder, AIUsagePaceClock &paceClock = AIUsagePaceClock::system());
    ~AIUsageClaudeCounter() override;
    AIUsageClaudeCounter(const AIUsageClaudeCounter &) = delete;
    AIUsageClaudeCounter &operator=(const AIUsageClaudeCounter &) = delete;

    AIUsageTool tool() const override { return AIUsageTool::claude; }
    QStringList paths() const override { return {m_folder}; }
    bool matters(const QString &path) const override;
    AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, Date now) override;
    void reset() override;

    // A transcript line as an assistant reply with its usage; none for every other line.
    static std::optional<Reply> parseLine(const char *bytes, qint64 count);
    // The sum of the four token members of a `usage` object at the scanner's position, which
    // moves past it; none when the object is malformed. Sums saturate.
    static std::optional<qint64> usageTotal(AIUsageJSONScanner &scanner);

    // Switches for measurements and tests; on by default.
    void setSeeksOldParts(bool seeks) { m_seeksOldParts = seeks; }
    void setPaces(bool paces) { m_paces = paces; }
    // The calendar whose weeks the counts follow; the current one's when not set.
    void setCalendar(std::optional<LocalCalendar> calendar) { m_calendar = std::move(calendar); }

    const QString &folder() const { return m_folder; }
    const Statistics &statistics() const { return m_statistics; }
    const AIUsageTokenUse::MinuteTable &minutes() const { return m_minutes; }
    const QHash<QString, Mark> &marks() const { return m_marks; }

private:
    void scanAll(double since);
    void readFile(const QString &path, double since);
    qint64 seekStart(const QString &path, qint64 size, double before);
    void take(const Reply &reply, Mark &mark, double since, double creationFloor);
    char *buffer();
    void rest() const;

    QString m_folder;
    AIUsagePaceClock &m_paceClock;
    QHash<QString, Mark> m_marks;
    AIUsageTokenUse::MinuteTable m_minutes;
    std::unique_ptr<char[]> m_buffer;
    bool m_hasCounted = false;
    bool m_seeksOldParts = true;
    bool m_paces = true;
    std::optional<AIUsagePace> m_pace;
    std::optional<LocalCalendar> m_calendar;
    Statistics m_statistics;
};

} // namespace kit
