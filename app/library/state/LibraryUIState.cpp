/*
 * Changes the shared view state and announces it: the counters signal at every raise, the board
 * ids only when they differ. Ids written as properties pass through unlessNull() first and then
 * use the same setters as C++ callers.
 */
#include "app/library/state/LibraryUIState.h"

namespace app {

namespace {

std::optional<QUuid> unlessNull(const QUuid &id)
{
    return id.isNull() ? std::nullopt : std::optional(id);
}

} // namespace

void LibraryUIState::raiseFocusSearch()
{
    ++m_focusSearch;
    Q_EMIT focusSearchChanged();
}

void LibraryUIState::raiseShowActions()
{
    ++m_showActions;
    Q_EMIT showActionsChanged();
}

void LibraryUIState::setRenamingBoard(const std::optional<QUuid> &board)
{
    // Writing the value already held emits nothing, so a view that writes back what it was just
    // told starts no loop.
    if (m_renamingBoard == board)
        return;
    m_renamingBoard = board;
    Q_EMIT renamingBoardChanged();
}

void LibraryUIState::setEditingBoard(const std::optional<QUuid> &board)
{
    if (m_editingBoard == board)
        return;
    m_editingBoard = board;
    Q_EMIT editingBoardChanged();
}

void LibraryUIState::setRenamingBoardUuid(const QUuid &board)
{
    setRenamingBoard(unlessNull(board));
}

void LibraryUIState::setEditingBoardUuid(const QUuid &board)
{
    setEditingBoard(unlessNull(board));
}

} // namespace app
