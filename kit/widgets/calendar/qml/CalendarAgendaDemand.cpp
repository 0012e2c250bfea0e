#include "kit/widgets/calendar/qml/CalendarAgendaDemand.h"

#include <QQuickWindow>

namespace kit {

CalendarAgendaDemand::CalendarAgendaDemand(QQuickItem *parent)
    : QQuickItem(parent)
{
}

CalendarAgendaDemand::~CalendarAgendaDemand()
{
    if (m_source && !m_key.isEmpty())
        m_source->demand(m_key, false);
}

void CalendarAgendaDemand::setSource(CalendarEventSource *source)
{
    if (m_source == source)
        return;
    if (m_source && !m_key.isEmpty())
        m_source->demand(m_key, false);
    m_source = source;
    if (m_source && m_key.isEmpty()) {
        m_key = m_source->newDemandKey();
        Q_EMIT keyChanged();
    }
    Q_EMIT sourceChanged();
    m_onScreen = false;
    follow();
}

void CalendarAgendaDemand::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT activeChanged();
    if (m_source && !m_key.isEmpty())
        m_source->demand(m_key, m_onScreen && m_active);
}

void CalendarAgendaDemand::componentComplete()
{
    QQuickItem::componentComplete();
    follow();
}

void CalendarAgendaDemand::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // A window shown or hidden takes the item on or off screen with it.
        disconnect(m_windowShown);
        if (value.window)
            m_windowShown = connect(value.window, &QWindow::visibleChanged, this, &CalendarAgendaDemand::follow);
    }
    if (change == ItemVisibleHasChanged || change == ItemSceneChange)
        follow();
}

bool CalendarAgendaDemand::showing() const
{
    return isComponentComplete() && isVisible() && window() && window()->isVisible();
}

void CalendarAgendaDemand::follow()
{
    const bool onScreen = showing();
    if (!m_source || m_key.isEmpty() || onScreen == m_onScreen)
        return;
    m_onScreen = onScreen;
    m_source->demand(m_key, onScreen && m_active);
}

} // namespace kit
