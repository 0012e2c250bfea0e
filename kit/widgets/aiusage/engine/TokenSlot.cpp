/*
 * Tracks what the next count must look at, in three states: no set means the whole store, an empty
 * set means no known change, and a filled one names the changed paths.
 */
#include "kit/widgets/aiusage/engine/TokenSlot.h"

#include <utility>

namespace kit {

TokenSlot::TokenSlot(std::unique_ptr<AIUsageTokenCounter> counter)
    : m_counter(std::move(counter)), m_queue(std::make_unique<Worker>(m_counter->queueName(), Worker::finish))
{
}

TokenSlot::~TokenSlot()
{
    // Ended by hand, while the counter its tasks use and all other fields still exist.
    m_queue.reset();
}

void TokenSlot::activate(std::unique_ptr<AIUsageFolderWatch> watch)
{
    m_active = true;
    if (watch)
        m_watch = std::move(watch);
    m_changed.reset();
}

void TokenSlot::deactivate()
{
    m_active = false;
    m_watch.reset();
    m_work.cancel();
}

bool TokenSlot::gather(const QStringList &paths, bool mustRescan)
{
    if (mustRescan) {
        m_changed.reset();
        return true;
    }
    QStringList mattering;
    for (const QString &path : paths) {
        if (m_counter->matters(path))
            mattering.append(path);
    }
    if (mattering.isEmpty())
        return false;
    // Without a set a full count is already due and covers these paths.
    if (m_changed) {
        for (const QString &path : std::as_const(mattering))
            m_changed->insert(path);
    }
    return true;
}

std::optional<QSet<QString>> TokenSlot::takeChanged()
{
    return std::exchange(m_changed, QSet<QString>{});
}

} // namespace kit
