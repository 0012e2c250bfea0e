/*
 * Carries a view's wishes to the usage engine: the setters store a real change, signal it and
 * notify the base class, while `tell` passes the whole demand on, or nothing to withdraw it.
 */
#include "kit/widgets/aiusage/qml/AIUsageDemandItem.h"

#include <QQmlInfo>

namespace kit {

AIUsageDemandItem::AIUsageDemandItem(QQuickItem *parent) : DemandItem(parent) {}

AIUsageDemandItem::~AIUsageDemandItem()
{
    // Done here because, once this destructor ends, virtual calls no longer reach this class's
    // `tell`.
    release();
}

void AIUsageDemandItem::setEngine(AIUsageEngine *engine)
{
    if (m_engine == engine)
        return;
    // Comes before the swap, since `tell` speaks to whichever engine `m_engine` holds.
    release();
    m_engine = engine;
    if (m_engine && key().isEmpty())
        setKey(m_engine->newDemandKey());
    Q_EMIT engineChanged();
    follow();
}

void AIUsageDemandItem::setTokens(int tokens)
{
    const std::optional<AIUsageTokenPolicy> policy = AIUsageDemand::policy(tokens);
    if (!policy) {
        qmlWarning(this) << "tokens must be 0, 1 or 2, not " << tokens;
        return;
    }
    if (*policy == m_demand.tokens)
        return;
    m_demand.tokens = *policy;
    Q_EMIT tokensChanged();
    wantsChanged();
}

void AIUsageDemandItem::setAsksCodex(bool asksCodex)
{
    if (asksCodex == m_demand.asksCodex)
        return;
    m_demand.asksCodex = asksCodex;
    Q_EMIT asksCodexChanged();
    wantsChanged();
}

void AIUsageDemandItem::tell(bool on)
{
    if (m_engine)
        m_engine->demand(key(), on ? std::optional(m_demand) : std::nullopt);
}

} // namespace kit
