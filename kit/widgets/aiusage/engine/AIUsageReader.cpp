/*
 * Collects the limits of Claude and Codex from files that other programs write. A pass first
 * settles which tools are installed, and a tool that is gone has its remembered results dropped.
 * For Claude it refreshes two cached reports, each guarded by its file's modification date, and
 * picks one of them. For Codex it lets the log object read on and copies its report. The caches
 * live between passes, so passes must not overlap.
 */
#include "kit/widgets/aiusage/engine/AIUsageReader.h"

#include "kit/json/Json.h"
#include "kit/widgets/aiusage/claude/AIUsageStatusLine.h"
#include "kit/widgets/aiusage/counters/AIUsageTokenCounters.h"
#include "kit/widgets/aiusage/files/AIUsageForeignFile.h"

#include <QJsonDocument>

namespace kit {

namespace {

// The bridge's limits file holds three small objects; a larger file is not the bridge's.
constexpr qint64 largestLimits = qint64{1} << 20;

} // namespace

AIUsageReader::AIUsageReader(AIUsageHome home) : m_home(std::move(home)) {}

bool AIUsageReader::isInstalled(AIUsageTool tool) const
{
    switch (tool) {
    case AIUsageTool::claude:
        return AIUsageClaudeConfig::isInstalled(m_home);
    case AIUsageTool::codex:
        return AIUsageCodexLog::isInstalled(m_home);
    case AIUsageTool::gemini:
    case AIUsageTool::opencode:
    case AIUsageTool::copilot:
    case AIUsageTool::droid:
        return AIUsageForeignFile::exists(AIUsageTokenCounters::storePath(tool, m_home));
    }
    return false;
}

// Results and stamps go together: a bridge stamp left behind would make an unchanged file look
// already read, with no report to show for it.
void AIUsageReader::forgetClaude()
{
    m_config.reset();
    m_configStamp.reset();
    m_bridge.reset();
    m_bridgeStamp.reset();
}

void AIUsageReader::clearStamps()
{
    m_configStamp.reset();
    m_bridgeStamp.reset();
}

AIUsageReaderLimits AIUsageReader::read(const QList<AIUsageTool> &tools, const std::optional<QString> &codexHint)
{
    AIUsageReaderLimits limits;
    for (const AIUsageTool tool : tools) {
        if (isInstalled(tool))
            limits.installed.insert(tool);
    }

    if (!limits.installed.contains(AIUsageTool::claude)) {
        forgetClaude();
    } else {
        // The date is taken before the file is read, so a write that lands in between leaves a
        // newer date and the next pass reads again.
        const std::optional<Date> stamp = AIUsageForeignFile::modificationDate(m_home.path(QStringLiteral(".claude.json")));
        // Without a result the file is tried on every pass, even when its date has not moved.
        if (stamp != m_configStamp || !m_config) {
            ++m_statistics.configReads;
            // A failed read of a file that is still there keeps the last good result; only a file
            // without a date clears it.
            if (std::optional<AIUsageClaudeConfig::Result> result = AIUsageClaudeConfig::read(m_home))
                m_config = std::move(result);
            else if (!stamp)
                m_config.reset();
            m_configStamp = stamp;
        }

        limits.statusLine = AIUsageStatusLine::state(m_home);
        if (limits.statusLine.connected) {
            const QString path = AIUsageStatusLine::limitsPath(m_home);
            const std::optional<Date> bridgeStamp = AIUsageForeignFile::modificationDate(path);
            // The date alone decides here, so a bridge file that could not be parsed is not tried
            // again until it changes.
            if (bridgeStamp != m_bridgeStamp) {
                ++m_statistics.bridgeReads;
                m_bridgeStamp = bridgeStamp;
                m_bridge.reset();
                const std::optional<QByteArray> bytes =
                    bridgeStamp ? AIUsageForeignFile::readWhole(path, largestLimits) : std::nullopt;
                const QJsonDocument document = bytes ? kit::json::parseDocumentOrNull(*bytes) : QJsonDocument();
                // An object can only come from bytes, and bytes are read only when there is a
                // date, so the stamp holds a value here.
                if (document.isObject())
                    m_bridge = AIUsageStatusLine::readLimits(document.object(), *bridgeStamp);
            }
        } else {
            // Once the status line is disconnected its last figures must not compete with the
            // configuration's cache.
            m_bridge.reset();
            m_bridgeStamp.reset();
        }

        // The newer of the two reports; on a tie the bridge's, as it is read straight from Claude.
        std::optional<AIUsageReport> chosen = m_bridge;
        // A report without a time counts as the oldest. With the bridge at 10:00 and the cache at
        // 10:05 the cache wins; with neither dated the bridge stays.
        if (m_config && m_config->cache
            && (!chosen || m_config->cache->asOf.value_or(distantPast) > chosen->asOf.value_or(distantPast)))
            chosen = m_config->cache;
        AIUsageReport claude = chosen.value_or(AIUsageReport{});
        // The plan comes from the configuration even when the limits are the bridge's.
        claude.plan = m_config ? m_config->plan : std::nullopt;
        limits.claude = claude;
    }

    if (limits.installed.contains(AIUsageTool::codex)) {
        m_codexLog.update(m_home, codexHint);
        limits.codex = m_codexLog.report;
        if (m_codexLog.path)
            limits.codexLastActive = AIUsageForeignFile::modificationDate(*m_codexLog.path);
    } else {
        forgetCodexLog();
    }
    return limits;
}

} // namespace kit
