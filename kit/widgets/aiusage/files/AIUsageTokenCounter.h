#pragma once

#include "kit/foundation/Date.h"
#include "kit/widgets/aiusage/AIUsageTokenUse.h"
#include "kit/widgets/aiusage/AIUsageTool.h"

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

namespace kit {

// What the usage engine sees of one tool's token counter, whatever store it reads (transcript
// files, chat files, databases). The engine holds each counter for its own life and runs
// `count` and `reset` one at a time on the counter's own worker thread, named `queueName`, so
// counting state is only ever touched there; `paths`, `latency` and `matters` read what was
// fixed at construction and may be called from any thread.
class AIUsageTokenCounter {
public:
    // Every counter gathers a burst of writes for this long before it counts.
    static constexpr double standardLatency = 4.0;

    virtual ~AIUsageTokenCounter() = default;

    virtual AIUsageTool tool() const = 0;
    // "app.orlanthe.ai-usage." and the tool's raw value.
    virtual QString queueName() const { return QStringLiteral("app.orlanthe.ai-usage.") + AIUsageTools::rawValue(tool()); }
    // Absolute paths whose changes the engine watches for this counter.
    virtual QStringList paths() const = 0;
    virtual double latency() const { return standardLatency; }
    // Whether a changed path is one this counter reads; cheap, and blind to counting state.
    virtual bool matters(const QString &path) const = 0;
    // Counts and returns the tool's token use. No `changed` asks for a complete look at the
    // store; otherwise it is the mattering paths changed since the last count (maybe none).
    // `now` is taken when the count begins. May take seconds; blocks only the counter's thread.
    virtual AIUsageTokenUse count(const std::optional<QSet<QString>> &changed, Date now) = 0;
    // Forgets everything remembered, so the next count starts afresh.
    virtual void reset() = 0;
};

} // namespace kit
