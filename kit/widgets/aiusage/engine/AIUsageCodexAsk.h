#pragma once

#include "kit/foundation/Clock.h"
#include "kit/widgets/aiusage/AIUsageHome.h"
#include "kit/widgets/aiusage/AIUsageReport.h"

#include <QString>

#include <functional>
#include <optional>

namespace kit {

// How the usage engine asks Codex itself for its rate limits: `find` looks for the Codex
// executable (cheap, on the engine's thread), `ask` starts it, asks and waits for the answer
// (blocking, never on the UI thread). The application passes `real`; tests pass their own.
struct AIUsageCodexAsk {
    using Find = std::function<std::optional<QString>()>;
    using Ask = std::function<std::optional<AIUsageReport>(const QString &codex, const QString &clientName,
                                                           const QString &clientTitle)>;

    Find find;
    Ask ask;

    // Codex found in its usual places below `home` and asked over its app-server. The clock
    // dates the answer; it must outlive every ask, and `now` must be safe to call from the
    // asking thread.
    static AIUsageCodexAsk real(const AIUsageHome &home, const Clock &clock);
};

} // namespace kit
