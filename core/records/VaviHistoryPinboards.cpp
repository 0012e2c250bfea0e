#include "core/records/VaviHistory.h"

namespace vavi {

Pinboard *VaviHistory::firstPinboard(const QUuid &boardID)
{
    for (Pinboard &board : library.pinboards) {
        if (board.id == boardID)
            return &board;
    }
    return nullptr;
}

Pinboard VaviHistory::addPinboard(const QString &name, const QString &color, const QString &symbol,
                                  kit::Clock &ids)
{
    Pinboard board{.id = ids.newID(), .name = name, .color = color, .symbol = symbol, .itemIDs = {}};
    library.pinboards.append(board);
    return board;
}

void VaviHistory::updatePinboard(const QUuid &boardID, const std::function<void(Pinboard &)> &change)
{
    if (Pinboard *board = firstPinboard(boardID))
        change(*board);
}

void VaviHistory::removePinboard(const QUuid &boardID)
{
    library.pinboards.removeIf([&](const Pinboard &board) { return board.id == boardID; });
}

void VaviHistory::movePinboards(qsizetype from, qsizetype to)
{
    QList<Pinboard> &boards = library.pinboards;
    if (from < 0 || from >= boards.size())
        return;
    Pinboard board = boards.takeAt(from);
    // `to` counts positions after the board has been taken out.
    boards.insert(std::clamp(to, qsizetype(0), boards.size()), std::move(board));
}

void VaviHistory::addToPinboard(const QUuid &id, const QUuid &boardID, std::optional<qsizetype> position)
{
    // A board only ever gains ids of entries that exist, so no edit invents a member.
    if (indexOfItem(id) < 0)
        return;
    if (Pinboard *board = firstPinboard(boardID))
        board->insert(id, position);
}

void VaviHistory::removeFromPinboard(const QUuid &id, const QUuid &boardID)
{
    if (Pinboard *board = firstPinboard(boardID))
        board->itemIDs.removeAll(id);
}

void VaviHistory::moveBetweenPinboards(const QUuid &id, const QUuid &sourceBoardID, const QUuid &targetBoardID)
{
    removeFromPinboard(id, sourceBoardID);
    addToPinboard(id, targetBoardID);
}

} // namespace vavi
