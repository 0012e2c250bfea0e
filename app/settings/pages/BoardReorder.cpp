/*
 * Turns a row drag into moves in the engine's board list: entering a row looks up both boards by
 * id and moves the dragged one, and the drop clears the shared drag state.
 */
#include "app/settings/pages/BoardReorder.h"

#include "core/capture/engine/PinsAndBoards.h"
#include "core/capture/engine/VaviEngine.h"

#include <algorithm>

namespace app {

namespace {

std::optional<qsizetype> indexOf(const QList<vavi::Pinboard> &boards, const QUuid &id)
{
    const auto found = std::ranges::find(boards, id, &vavi::Pinboard::id);
    if (found == boards.end())
        return std::nullopt;
    return found - boards.begin();
}

} // namespace

BoardReorder::BoardReorder(QUuid board, vavi::VaviEngine &engine, std::optional<QUuid> &dragging)
    : m_board(board), m_engine(engine), m_dragging(dragging)
{
}

void BoardReorder::dropEntered()
{
    if (!m_dragging || *m_dragging == m_board)
        return;
    const std::optional<qsizetype> from = indexOf(m_engine.pinboards(), *m_dragging);
    const std::optional<qsizetype> to = indexOf(m_engine.pinboards(), m_board);
    if (!from || !to)
        return;
    m_engine.boards().move(*from, *to);
}

bool BoardReorder::performDrop()
{
    // The reference reaches the page's own value, so objects made for later events see no drag
    // either.
    m_dragging.reset();
    return true;
}

} // namespace app
