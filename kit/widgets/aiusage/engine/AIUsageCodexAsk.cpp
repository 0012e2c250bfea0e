/*
 * Binds the Codex lookup and the rate-limit query to one home folder and clock, as two callables
 * for the engine to run on different threads.
 */
#include "kit/widgets/aiusage/engine/AIUsageCodexAsk.h"

#include "kit/widgets/aiusage/codex/AIUsageCodexLog.h"

namespace kit {

AIUsageCodexAsk AIUsageCodexAsk::real(const AIUsageHome &home, const Clock &clock)
{
    // Both callables copy `home`, so the argument may go away; the clock is held by address only.
    return AIUsageCodexAsk{
        .find = [home] { return AIUsageCodexLog::findCodex(home); },
        .ask =
            [home, clock = &clock](const QString &codex, const QString &clientName, const QString &clientTitle) {
                const AIUsageCodexLog::Query query{.name = clientName,
                                                   .title = clientTitle,
                                                   .version = AIUsageCodexLog::clientVersion(),
                                                   .clock = clock};
                return AIUsageCodexLog::askRateLimits(codex, home, query);
            },
    };
}

} // namespace kit
