/*
 * Keeps the mark of a dragged card through one wait and two flags, so the fade starts once both
 * the shortest time and the drag are over, whichever comes last.
 */
#include "app/library/cards/CardDragWatch.h"

#include "kit/concurrency/Scheduler.h"

namespace app {

CardDragWatch::CardDragWatch(kit::Scheduler &scheduler, QObject *parent) : QObject(parent), m_scheduler(scheduler) {}

void CardDragWatch::began(const QString &id)
{
    // A wait left from an earlier drag would otherwise clear the new mark.
    m_wait.cancel();
    m_shortestPassed = false;
    m_over = false;
    setDragging(id);
    m_wait = m_scheduler.after(shortest, this, [this] {
        m_shortestPassed = true;
        if (m_over)
            fadeOut();
    });
}

void CardDragWatch::ended()
{
    // A repeated end must not restart the tail, and after a drop nothing is marked.
    if (m_dragging.isEmpty() || m_over)
        return;
    m_over = true;
    if (m_shortestPassed)
        fadeOut();
}

void CardDragWatch::dropped()
{
    m_wait.cancel();
    setDragging({});
}

void CardDragWatch::fadeOut()
{
    m_wait = m_scheduler.after(tail, this, [this] {
        m_wait = {};
        setDragging({});
    });
}

void CardDragWatch::setDragging(const QString &id)
{
    if (id == m_dragging)
        return;
    m_dragging = id;
    Q_EMIT draggingChanged();
}

} // namespace app
