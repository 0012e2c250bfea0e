/*
 * Filters the events of one text box so that a middle click can paste through the draft's pieces.
 * A middle press is offered to them first, and if they take it, the press and its release are both
 * consumed. Every other event goes on to the box.
 */
#include "app/library/detail/MiddleClickPaste.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMouseEvent>

namespace app {

MiddleClickPaste::MiddleClickPaste(QObject *parent) : QObject(parent) {}

void MiddleClickPaste::setTarget(QQuickItem *box)
{
    if (box == m_box)
        return;
    if (m_box)
        m_box->removeEventFilter(this);
    m_box = box;
    // A press taken in the old box must not cost the new one a release.
    m_swallowsRelease = false;
    if (m_box)
        m_box->installEventFilter(this);
    Q_EMIT targetChanged();
}

void MiddleClickPaste::setDraft(DraftPieces *pieces)
{
    if (pieces == m_pieces)
        return;
    m_pieces = pieces;
    Q_EMIT draftChanged();
}

void MiddleClickPaste::setRow(int row)
{
    if (row == m_row)
        return;
    m_row = row;
    Q_EMIT rowChanged();
}

bool MiddleClickPaste::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *press = static_cast<QMouseEvent *>(event);
        const QClipboard *clipboard = QGuiApplication::clipboard();
        if (press->button() != Qt::MiddleButton || !clipboard || !clipboard->supportsSelection())
            return false;
        // Overwritten by each middle press that gets here, so one left to the box also resets the
        // flag and its release passes.
        m_swallowsRelease = pasteAt(press->position(), clipboard->text(QClipboard::Selection));
        return m_swallowsRelease;
    }
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent *>(event)->button() != Qt::MiddleButton || !m_swallowsRelease)
            return false;
        m_swallowsRelease = false;
        return true;
    default:
        return false;
    }
}

bool MiddleClickPaste::pasteAt(QPointF at, const QString &text)
{
    if (!m_box || !m_pieces || text.isEmpty())
        return false;
    int position = -1;
    // Called by name because QQuickItem itself has no positionAt; if the box lacks it, the call
    // fails and the click stays with the box.
    if (!QMetaObject::invokeMethod(m_box, "positionAt", Q_RETURN_ARG(int, position), Q_ARG(qreal, at.x()),
                                   Q_ARG(qreal, at.y()))
        || position < 0)
        return false;
    // Cut anew, the pieces let go of this box; the list deletes it once the click is delivered.
    return m_pieces->insert(m_row, position, position, text) >= 0;
}

} // namespace app
