/*
 * Turns running totals found in JSON settings files into tokens per minute. `count` reads the
 * changed files, or walks the whole root when `readChanged` gives false, and passes each matching
 * file to `readFile`. There `tokenTotal` takes the file's total from its bytes, and the difference
 * from the total in `m_totals` goes into `m_minutes`. Both tables live on between counts and must
 * be cleared together, as `reset` does: a kept total without its minutes would hide tokens already
 * seen.
 */
#include "kit/widgets/aiusage/counters/AIUsageDroidCounter.h"

#include "kit/widgets/aiusage/files/AIUsageCounting.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"
#include "kit/widgets/aiusage/files/AIUsageJSONScanner.h"

#include <limits>
#include <string_view>

namespace kit {

namespace {

using Range = AIUsageJSONScanner::Range;

// The total of a "tokenUsage" value: 0 for anything but an object, none when it is cut off.
std::optional<qint64> usageTotal(AIUsageJSONScanner &scanner)
{
    scanner.skipWhitespace();
    if (scanner.atEnd())
        return 0;
    if (scanner.bytes()[scanner.position()] != '{') {
        scanner.skipValue();
        return 0;
    }
    // With a brace standing there, only an empty object gives false.
    if (!scanner.beginObject())
        return 0;
    if (scanner.atEnd())
        return std::nullopt;
    qint64 total = 0;
    for (;;) {
        const std::optional<Range> name = scanner.readKey();
        if (!name)
            return std::nullopt;
        const std::string_view key = scanner.text(*name);
        if (key == "outputTokens" || key == "cacheReadTokens" || key == "cacheCreationTokens" || key == "inputTokens")
            total = AIUsageCounting::saturatingAdd(total, AIUsageCounting::readDigitsAndSkip(scanner));
        else if (!scanner.skipValue())
            return std::nullopt;
        if (!scanner.nextElement())
            return total;
    }
}

} // namespace

AIUsageDroidCounter::AIUsageDroidCounter(const QString &root) : m_root(AIUsageCounting::resolvedPath(root)) {}

// Looks at top-level members only, as `skipValue` steps over nested values whole. It stops at the
// first "tokenUsage" and does not check what follows it.
std::optional<qint64> AIUsageDroidCounter::tokenTotal(QByteArrayView bytes)
{
    AIUsageJSONScanner scanner(bytes.data(), bytes.size());
    scanner.skipWhitespace();
    if (scanner.atEnd() || scanner.bytes()[scanner.position()] != '{')
        return std::nullopt;
    if (!scanner.beginObject() || scanner.atEnd())
        return std::nullopt;
    for (;;) {
        const std::optional<Range> name = scanner.readKey();
        if (!name)
            return std::nullopt;
        if (scanner.text(*name) == "tokenUsage")
            return usageTotal(scanner);
        if (!scanner.skipValue())
            return std::nullopt;
        if (!scanner.nextElement())
            return std::nullopt;
    }
}

AIUsageTokenUse AIUsageDroidCounter::count(const std::optional<QSet<QString>> &changed, Date now)
{
    const AIUsageCounting::Horizon window = AIUsageCounting::Horizon::at(now, m_calendar);
    const double horizon = window.since;
    if (!AIUsageCounting::readChanged(
            changed, m_hasCounted, [this](const QString &path) { return matters(path); },
            [this, horizon](const QString &path) { readFile(path, horizon); })) {
        // `m_totals` is not cleared before this walk, so a file read earlier adds only its growth,
        // not its whole total again.
        AIUsageCounting::walk(
            m_root, [](const QFileInfo &) { return true; },
            [this, horizon](const QFileInfo &entry) {
                if (matters(entry.filePath()))
                    readFile(entry.filePath(), horizon);
            });
    }
    m_hasCounted = true;
    AIUsageCounting::dropBefore(m_minutes, AIUsageCounting::minuteOf(horizon));
    return window.use(m_minutes);
}

void AIUsageDroidCounter::readFile(const QString &path, double since)
{
    const std::optional<Date> modified = AIUsageForeignFile::modificationDate(path);
    if (!modified)
        return;
    const std::optional<QByteArray> bytes = AIUsageForeignFile::readWhole(path, largestFile);
    if (!bytes)
        return;
    const std::optional<qint64> total = tokenTotal(*bytes);
    if (!total)
        return;
    // Stored before the checks below, so growth is measured from the latest reading: within the
    // window, totals of 500, 800, 200 and 250 add 500, 300, 0 and 50. A file last changed before
    // the window sets its total here too, which keeps its old tokens out when it grows later.
    const qint64 previous = m_totals.value(path, 0);
    m_totals.insert(path, *total);
    qint64 growth = 0;
    // The difference can overflow only when the signs differ. With a negative previous total the
    // growth is too large for 64 bits and is capped; otherwise the total fell, which adds nothing.
    if (__builtin_sub_overflow(*total, previous, &growth))
        growth = previous < 0 ? std::numeric_limits<qint64>::max() : 0;
    if (growth > 0 && modified->unixSeconds() >= since)
        AIUsageCounting::addTokens(m_minutes, AIUsageCounting::minuteOf(modified->unixSeconds()), growth);
}

void AIUsageDroidCounter::reset()
{
    m_totals.clear();
    m_minutes.clear();
    m_hasCounted = false;
}

} // namespace kit
