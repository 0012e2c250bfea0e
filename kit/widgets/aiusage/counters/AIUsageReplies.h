#pragma once

#include "kit/widgets/aiusage/AIUsageTokenUse.h"

#include <QHash>
#include <QtGlobal>

namespace kit {

// The replies a counter has read, by a key of the tool's own reply identity, so a reply read a
// second time replaces its entry instead of counting twice. Kept in memory only.
struct AIUsageReplies {
    struct Reply {
        // Whole minutes since 1970 at which the reply was written.
        qint64 minute = 0;
        qint64 tokens = 0;
        friend bool operator==(const Reply &, const Reply &) = default;
    };

    QHash<qint64, Reply> replies;

    // Drops the replies before `minute` (those in it stay) and sums the rest by minute; sums
    // that would pass the largest 64-bit number stay at it.
    AIUsageTokenUse::MinuteTable minutes(qint64 since);

    friend bool operator==(const AIUsageReplies &, const AIUsageReplies &) = default;
};

} // namespace kit
