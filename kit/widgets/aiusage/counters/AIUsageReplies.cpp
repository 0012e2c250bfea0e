/*
 * Turns the stored replies into token sums per minute and prunes the old ones in the same pass:
 * with `since` 100, replies at 99, 100 and 100 leave two entries and one sum.
 */
#include "kit/widgets/aiusage/counters/AIUsageReplies.h"

#include <limits>

namespace kit {

AIUsageTokenUse::MinuteTable AIUsageReplies::minutes(qint64 since)
{
    AIUsageTokenUse::MinuteTable table;
    for (auto reply = replies.begin(); reply != replies.end();) {
        if (reply->minute < since) {
            reply = replies.erase(reply);
            continue;
        }
        qint64 &sum = table[reply->minute];
        // On overflow `sum` holds the wrapped value, so the sign of the addend tells which end to
        // pin it to.
        if (__builtin_add_overflow(sum, reply->tokens, &sum))
            sum = reply->tokens > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
        ++reply;
    }
    return table;
}

} // namespace kit
