#include "core/models/VaviCopyTick.h"

namespace vavi {

bool VaviCopyTick::isNewCopy(const VaviItems &history)
{
    bool answer = false;
    if (started && !history.isEmpty()) {
        const VaviItem &first = history.constFirst();
        const auto found = known.find(first.id);
        // A merged copy raises the count of an entry already seen; a paste or a pin moves one
        // to the top without raising it. An entry never seen is new only when it is dated
        // when it was first copied: a pin coming back, say, is older than that.
        answer = found != known.end() ? found->second < first.timesCopied : first.date == first.firstCopied;
    }
    kit::UuidMap<qint64> seen;
    seen.reserve(static_cast<std::size_t>(history.size()));
    for (const VaviItem &item : history)
        seen.try_emplace(item.id, item.timesCopied); // the first occurrence wins
    known = std::move(seen);
    started = true;
    return answer;
}

} // namespace vavi
