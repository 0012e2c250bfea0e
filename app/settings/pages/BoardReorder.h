#pragma once

#include <QUuid>

#include <optional>

namespace vavi {
class VaviEngine;
}

namespace app {

// What a pinboard row of the Pinboards page does with a row drag passing over it. The order
// changes while the pointer passes over rows, not on release: entering a row moves the dragged
// board to that row's place, so the list is already in its final order when the drag ends and
// the drop only ends the drag. Which board moves is decided by `dragging` alone; nothing a drag
// carries is read. Made afresh for each event, main thread only.
class BoardReorder {
public:
    // What a drag over the row is told it would do.
    enum class Proposal { move };

    // `dragging` is the page's own: the board whose row is being dragged, none without a drag.
    BoardReorder(QUuid board, vavi::VaviEngine &engine, std::optional<QUuid> &dragging);

    bool validateDrop() const { return true; }
    // Moves the dragged board to this row's index, both indices taken before the move; nothing
    // without a drag, over the dragged row itself, or when either board is no longer there.
    void dropEntered();
    Proposal dropUpdated() const { return Proposal::move; }
    // Ends the drag; the drop is always taken.
    bool performDrop();

private:
    QUuid m_board;
    vavi::VaviEngine &m_engine;
    std::optional<QUuid> &m_dragging;
};

} // namespace app
