#include "app/library/pinboard/ReorderDrop.h"

#include "app/library/list/LibraryCopyDrag.h"
#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"
#include "core/models/library/VaviLibraryViewModel.h"

#include <QDropEvent>

namespace app {

namespace {

// The ids the page hands over are written as a drag writes a copy's.
std::optional<QUuid> uuidOf(const QString &id)
{
    return LibraryCopyDrag::copyID(id.toLatin1());
}

} // namespace

ReorderDrop::ReorderDrop(QQuickItem *parent) : QQuickItem(parent)
{
    setFlag(ItemAcceptsDrops);
}

QObject *ReorderDrop::modelObject() const
{
    return m_model.data();
}

void ReorderDrop::setModelObject(QObject *model)
{
    auto *viewModel = qobject_cast<vavi::VaviLibraryViewModel *>(model);
    if (viewModel == m_model)
        return;
    m_model = viewModel;
    Q_EMIT modelChanged();
}

void ReorderDrop::setBoard(const QString &board)
{
    if (board == m_board)
        return;
    m_board = board;
    Q_EMIT boardChanged();
}

void ReorderDrop::setItem(const QString &item)
{
    if (item == m_item)
        return;
    m_item = item;
    Q_EMIT itemChanged();
}

void ReorderDrop::setDragging(const QString &dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    Q_EMIT draggingChanged();
}

std::optional<qsizetype> ReorderDrop::position() const
{
    const std::optional<QUuid> board = uuidOf(m_board);
    const std::optional<QUuid> item = uuidOf(m_item);
    if (!m_model || !board || !item)
        return std::nullopt;
    const QList<vavi::VaviItem> items = m_model->engine().boards().itemsIn(*board);
    for (qsizetype at = 0; at < items.size(); ++at) {
        if (items.at(at).id == *item)
            return at;
    }
    return std::nullopt;
}

bool ReorderDrop::enter()
{
    const std::optional<QUuid> dragged = uuidOf(m_dragging);
    if (!dragged || m_dragging.compare(m_item, Qt::CaseInsensitive) == 0)
        return false;
    // The place is taken before the dragged copy leaves its own, so a card dragged forwards
    // lands after the card under the pointer and one dragged backwards before it.
    const std::optional<qsizetype> at = position();
    if (!at)
        return false;
    m_model->pinboards().moveOnPinboard(*dragged, *uuidOf(m_board), *at);
    return true;
}

void ReorderDrop::place(const QString &copyID)
{
    const std::optional<QUuid> copy = uuidOf(copyID);
    const std::optional<qsizetype> at = position();
    if (!copy || !at)
        return;
    m_model->pinboards().addToPinboard({*copy}, *uuidOf(m_board), *at);
}

void ReorderDrop::dragEnterEvent(QDragEnterEvent *event)
{
    // Only a drag that began in this process hands over its own data object.
    if (!event->source() || !LibraryCopyDrag::carriesCopy(event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
    setContainsDrag(true);
    enter();
}

void ReorderDrop::dragMoveEvent(QDragMoveEvent *event)
{
    if (!m_containsDrag) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ReorderDrop::dragLeaveEvent(QDragLeaveEvent *)
{
    setContainsDrag(false);
}

void ReorderDrop::dropEvent(QDropEvent *event)
{
    setContainsDrag(false);
    if (!event->source()) {
        event->ignore();
        return;
    }
    if (!m_dragging.isEmpty() && LibraryCopyDrag::carriesCopy(event->mimeData())) {
        // The order was changed while the card travelled; the drop only ends the drag.
        Q_EMIT cardDropped();
        event->setDropAction(Qt::MoveAction);
        event->accept();
        return;
    }
    const bool taken = LibraryCopyDrag::acceptCopyDrop(event->mimeData(), this, [this](const QUuid &id) {
        place(id.toString(QUuid::WithoutBraces));
    });
    if (!taken) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::MoveAction);
    event->accept();
}

void ReorderDrop::setContainsDrag(bool contains)
{
    if (m_containsDrag == contains)
        return;
    m_containsDrag = contains;
    Q_EMIT containsDragChanged();
}

} // namespace app
