#include "core/models/VaviStackSequence.h"

#include <algorithm>

namespace vavi {

std::optional<QUuid> VaviStackSequence::nextID() const
{
    if (next < 0 || isFinished())
        return std::nullopt;
    return ids.at(next);
}

qsizetype VaviStackSequence::nextNumber() const
{
    return std::min(next + 1, count());
}

void VaviStackSequence::waiting(qint64 changeCount)
{
    if (isFinished())
        return;
    isWaiting = true;
    waitingCount = changeCount;
}

void VaviStackSequence::wentOut()
{
    if (isFinished())
        return;
    ++next;
    isWaiting = false;
    waitingCount.reset();
}

void VaviStackSequence::skipMissing(const std::function<bool(const QUuid &)> &exists)
{
    while (const std::optional<QUuid> id = nextID()) {
        if (exists(*id))
            return;
        ++next;
        isWaiting = false;
    }
}

} // namespace vavi
