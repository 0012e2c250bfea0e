#include "kit/concurrency/qml/DemandItem.h"

#include "kit/foundation/UuidText.h"

#include <QQuickWindow>

using namespace Qt::StringLiterals;

namespace kit {

DemandItem::DemandItem(QQuickItem *parent) : QQuickItem(parent) {}

QString DemandItem::newViewKey()
{
    return u"view."_s + uuidText(QUuid::createUuid());
}

void DemandItem::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    follow();
}

void DemandItem::setKey(const QString &key)
{
    if (!m_key.isEmpty() || key.isEmpty())
        return;
    m_key = key;
    Q_EMIT keyChanged();
}

void DemandItem::follow()
{
    const bool on = hasTarget() && !m_key.isEmpty() && m_active && showing();
    if (on == m_holding)
        return;
    m_holding = on;
    tell(on);
}

void DemandItem::wantsChanged()
{
    // Before the item is complete, or off screen, the first `follow` that takes it on tells.
    if (m_holding)
        tell(true);
}

void DemandItem::release()
{
    if (!m_holding)
        return;
    m_holding = false;
    tell(false);
}

void DemandItem::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void DemandItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A window shown or hidden takes the item on or off screen with it.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, &DemandItem::follow);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        follow();
}

bool DemandItem::showing() const
{
    return isComponentComplete() && isVisible() && window() && window()->isVisible();
}

} // namespace kit
