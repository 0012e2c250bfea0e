#include "kit/widgets/stats/qml/SystemStatsDemandItem.h"

#include "kit/foundation/UuidText.h"
#include "kit/widgets/stats/SystemStatsSampler.h"

#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace kit {

SystemStatsDemandItem::SystemStatsDemandItem(QQuickItem *parent)
    : QQuickItem(parent), m_key(u"view."_s + uuidText(QUuid::createUuid()))
{
}

SystemStatsDemandItem::~SystemStatsDemandItem()
{
    if (!m_registeredIn)
        return;
    QMetaObject::invokeMethod(
        m_registeredIn.data(), [sampler = m_registeredIn, key = m_key] {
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
    follow();
}

void SystemStatsDemandItem::setInterval(double interval)
{
    if (m_interval == interval)
        return;
    m_interval = interval;
    Q_EMIT demandChanged();
    follow();
}

void SystemStatsDemandItem::setKeepsHistory(bool keepsHistory)
{
    if (m_keepsHistory == keepsHistory)
        return;
    m_keepsHistory = keepsHistory;
    Q_EMIT demandChanged();
    follow();
}

void SystemStatsDemandItem::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    follow();
}

SystemStatsSampler *SystemStatsDemandItem::sampler() const
{
    return m_sampler;
}

void SystemStatsDemandItem::setSampler(SystemStatsSampler *sampler)
{
    if (m_sampler == sampler)
        return;
    m_sampler = sampler;
    Q_EMIT samplerChanged();
    follow();
}

void SystemStatsDemandItem::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void SystemStatsDemandItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A window shown or hidden takes the item on or off screen with it.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, &SystemStatsDemandItem::follow);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        follow();
}

void SystemStatsDemandItem::follow()
{
    if (!isComponentComplete())
        return;
    // A demand left in another sampler moves with the item.
    if (m_registeredIn && m_registeredIn != m_sampler)
        m_registeredIn->demand(m_key, std::nullopt);
    m_registeredIn = m_sampler;
    if (!m_sampler)
        return;
    const bool showing = isVisible() && window() && window()->isVisible();
    if (m_active && showing)
        m_sampler->demand(m_key, SystemStatsDemand::make(SystemStatsParts{m_parts}, m_interval, m_keepsHistory));
    else
        m_sampler->demand(m_key, std::nullopt);
}

} // namespace kit
