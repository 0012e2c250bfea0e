#pragma once

#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/AIUsageReport.h"

#include <QByteArrayView>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace kit {

// Reads Claude's configuration, ~/.claude.json, for the signed-in account's plan and the usage
// figures the tool last cached. The file also holds account details and grows large, so it is
// never decoded whole: one pass over its raw bytes picks out the account's organisation type and
// rate-limit tier and cuts out the cached usage, and only that small piece is decoded. Nothing
// else of the file is kept or converted. Never writes the file; keeps no state.
namespace AIUsageClaudeConfig {

struct Result {
    std::optional<QString> plan;
    // The usage Claude cached, with source `cache`.
    std::optional<AIUsageReport> cache;

    friend bool operator==(const Result &, const Result &) = default;
};

// The cached usage is a few hundred bytes; a piece far larger is not one and is not decoded.
inline constexpr qsizetype largestCache = 1024 * 1024;

// ~/.claude.json read and parsed; none when it is missing, unreadable or empty.
std::optional<Result> read(const AIUsageHome &home);
// The scan of the file's bytes; always a result, maybe empty.
Result parse(QByteArrayView bytes);
// The decoded cached usage as a report; none without a `utilization` object.
std::optional<AIUsageReport> parseCache(const QJsonObject &cached);
// "Team", "Enterprise", "Max 20×", "Max 5×", "Max", "Pro", or none.
std::optional<QString> planName(const std::optional<QString> &organizationType, const std::optional<QString> &tier);
// Whether Claude's folder or its configuration is in the home folder.
bool isInstalled(const AIUsageHome &home);

} // namespace AIUsageClaudeConfig

} // namespace kit
