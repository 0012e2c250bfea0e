/*
 * Turns drag events into one hover flag and one signal: entering decides whether the drag is
 * taken, moves repeat that answer from the flag, and leaving or dropping clears it.
 */
#include "app/library/list/CopyDropArea.h"

#include "app/library/list/LibraryCopyDrag.h"

#include <QDropEvent>

namespace app {

CopyDropArea::CopyDropArea(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops);
}

void CopyDropArea::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag that began in this process hands over its own data object.
    const bool ours = event->source() && LibraryCopyDrag::carriesCopy(event->mimeData());
    if (!ours) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
    setContainsDrag(true);
}

void CopyDropArea::dragMoveEvent(QDragMoveEvent *event)
{
    if (m_containsDrag) {
        event->setDropAction(Qt::CopyAction);
        event->accept();
    } else {
        event->ignore();
    }
}

void CopyDropArea::dragLeaveEvent(QDragLeaveEvent *)
{
    setContainsDrag(false);
}

void CopyDropArea::dropEvent(QDropEvent *event)
{
    // The flag is cleared before the drop is judged, so a refused drop does not leave the area
    // marked.
    setContainsDrag(false);
    // The lambda is queued with this item as its context: the signal comes after this handler has
    // returned, and not at all if the item is destroyed first.
    const bool taken = event->source()
        && LibraryCopyDrag::acceptCopyDrop(event->mimeData(), this, [this](const QUuid &id) {
               Q_EMIT copyDropped(id.toString(QUuid::WithoutBraces).toUpper());
           });
    if (!taken) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void CopyDropArea::setContainsDrag(bool contains)
{
    if (m_containsDrag == contains)
        return;
    m_containsDrag = contains;
    Q_EMIT containsDragChanged();
}

} // namespace app
