/*
 * Turns a view's QML properties into a single demand on the sampler. A setter that changes a value
 * stores it, notifies QML and calls wantsChanged(). Registration happens in tell(), which sends
 * all three values under the item's key, or no demand to let the key go.
 */
#include "kit/widgets/stats/qml/SystemStatsDemandItem.h"

#include "kit/widgets/stats/SystemStatsSampler.h"

namespace kit {

SystemStatsDemandItem::SystemStatsDemandItem(QQuickItem *parent) : DemandItem(parent)
{
    setKey(newViewKey());
}

SystemStatsDemandItem::~SystemStatsDemandItem()
{
    // Let go on the next turn, so a view rebuilt within this one keeps the sampler running.
    if (!holds() || !m_sampler)
        return;
    // The lambda runs after this item is gone, so it carries its own copies of the pointer and the
    // key.
    QMetaObject::invokeMethod(
        m_sampler.data(), [sampler = m_sampler, key = key()] {
            if (sampler)
                sampler->demand(key, std::nullopt);
        },
        Qt::QueuedConnection);
}

void SystemStatsDemandItem::setParts(int parts)
{
    if (m_parts == parts)
        return;
    m_parts = parts;
    Q_EMIT demandChanged();
    wantsChanged();
}

void SystemStatsDemandItem::setInterval(double interval)
{
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT demandChanged();
    wantsChanged();
}

void SystemStatsDemandItem::setKeepsHistory(bool keepsHistory)
{
    if (m_keepsHistory == keepsHistory)
        return;
    m_keepsHistory = keepsHistory;
    Q_EMIT demandChanged();
    wantsChanged();
}

SystemStatsSampler *SystemStatsDemandItem::sampler() const
{
    return m_sampler;
}

void SystemStatsDemandItem::setSampler(SystemStatsSampler *sampler)
{
    if (m_sampler == sampler)
        return;
    // tell() reaches whatever m_sampler points at, so the old sampler is released before the
    // pointer changes and the new one followed after.
    release();
    m_sampler = sampler;
    Q_EMIT samplerChanged();
    follow();
}

bool SystemStatsDemandItem::hasTarget() const
{
    return m_sampler;
}

void SystemStatsDemandItem::tell(bool on)
{
    if (!m_sampler)
        return;
    if (on)
        m_sampler->demand(key(), SystemStatsDemand::make(SystemStatsParts{m_parts}, m_interval, m_keepsHistory));
    else
        m_sampler->demand(key(), std::nullopt);
}

} // namespace kit
