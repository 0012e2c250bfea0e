#include "kit/widgets/aiusage/qml/AIUsageDemandItem.h"

#include <QQmlInfo>
#include <QQuickWindow>

namespace kit {

AIUsageDemandItem::AIUsageDemandItem(QQuickItem *parent) : QQuickItem(parent) {}

AIUsageDemandItem::~AIUsageDemandItem()
{
    if (m_engine && m_onScreen)
        m_engine->demand(m_key, std::nullopt);
}

void AIUsageDemandItem::setEngine(AIUsageEngine *engine)
{
    if (m_engine == engine)
        return;
    if (m_engine && m_onScreen)
        m_engine->demand(m_key, std::nullopt);
    m_engine = engine;
    m_onScreen = false;
    if (m_engine && m_key.isEmpty()) {
        m_key = m_engine->newDemandKey();
        Q_EMIT keyChanged();
    }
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
    tell();
}

void AIUsageDemandItem::setAsksCodex(bool asksCodex)
{
    if (asksCodex == m_demand.asksCodex)
        return;
    m_demand.asksCodex = asksCodex;
    Q_EMIT asksCodexChanged();
    tell();
}

void AIUsageDemandItem::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void AIUsageDemandItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A window shown or hidden takes the item on or off screen with it.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, &AIUsageDemandItem::follow);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        follow();
}

bool AIUsageDemandItem::showing() const
{
    return isComponentComplete() && isVisible() && window() && window()->isVisible();
}

void AIUsageDemandItem::follow()
{
    const bool onScreen = showing();
    if (!m_engine || onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    m_engine->demand(m_key, onScreen ? std::optional(m_demand) : std::nullopt);
}

void AIUsageDemandItem::tell()
{
    // Before the item is complete the first `follow` tells the engine.
    if (m_engine && m_onScreen)
        m_engine->demand(m_key, m_demand);
}

} // namespace kit
